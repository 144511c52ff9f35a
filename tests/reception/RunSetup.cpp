#include "RunSetup.h"

using namespace kaldor::delivery;

namespace runsetup {

QMap<QString, QByteArray> writeOldState(const MboxInstall& inst)
{
    inst.writeInfo(3, 3, "20260101");
    const QMap<QString, QByteArray> files = {
        {"FL/A.DAT", "A generation 0"}, {"JP/image/x.ia0", "x generation 0"}, {"KEEP.DAT", "untouched"}};
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        inst.write(inst.data() + "/" + it.key(), it.value());
    QMap<QString, QByteArray> state = files;
    state.insert("info.ini", inst.read(inst.data() + "/info.ini"));
    return state;
}

Generation generation1()
{
    Generation g;
    g.folder = "001";
    g.number = 1;
    g.date = "20260201";
    g.files = {{"/frame/A.DAT", "A generation 1"},
               {"\\image\\x.ia0", "x generation 1"},
               {"/NEW.DAT", "new in 1"},
               {"/youhin/MODEL.CSV", "model list"}};
    return g;
}

Generation generation2()
{
    Generation g;
    g.folder = "002";
    g.number = 2;
    g.date = "20260301";
    g.files = {{"/frame/A.DAT", "A generation 2"}, {"/frame/B.DAT", "B new in 2"}};
    return g;
}

QMap<QString, QByteArray> applied(QMap<QString, QByteArray> state, const Generation& g)
{
    for (const DeliveredFile& f : g.files)
        state.insert(dataEntryName(f.sendPath), f.content);
    state.insert("info.ini", infoFile(g));
    return state;
}

} // namespace runsetup
