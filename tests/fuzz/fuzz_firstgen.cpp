// The first-generation part list's texts on any record bytes: the input is
// cut into part-line records (224 bytes, the last one blank-filled), whose
// fields go through the display forms, the wrapping and cuts, the remark
// list and the price lines as the part list makes them.
#include "FuzzSupport.h"

#include "FirstGen.h"
#include "FirstGenText.h"
#include "qem_src4.h"

#include <QCoreApplication>

namespace {

using Rec = QEM_PartLineRec;

} // namespace

// Turns the input into part-line records and passes their fields through the text functions of the
// part list, ignoring the results: only a crash or a sanitizer report counts as a failure. The
// first loop handles each record alone and collects remarks and prices; the two later loops need
// those lists complete.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_firstgen";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    fuzz::programFolder();
    const QByteArray input = fuzz::bytes(data, size);
    using namespace qem::firstgen;

    QList<QEM_RemarkRec> remarks;
    QList<QEM_PriceRec> prices;
    // At most 64 records are used, 14336 bytes, which bounds the time one input can take.
    for (qsizetype at = 0; at < input.size() && at < 64 * Rec::Bytes; at += Rec::Bytes) {
        const Rec r = Rec::fromBytes(input.mid(at, Rec::Bytes));
        const bool byteMode = (r.data[Rec::Field13] & 1) != 0;
        // Gives a width from 1 to 63, never 0. The cast matters where char is signed: byte 200
        // gives 200 % 63 + 1 = 12, but taken as -56 it would give -55.
        const int width = 1 + quint8(r.data[Rec::Field6]) % 63;
        displayPartNo(r.text(Rec::PartNo, 12));
        validity(r.text(Rec::Start, 6), r.text(Rec::End, 6));
        const QString name = r.text(Rec::Field11, 45);
        charsInBytes(name, width);
        wrap(name, width, byteMode);
        breakAtBytes(name, width);
        chunkBytes(r.text(Rec::Note, 30), width);
        breakRemark(r.text(Rec::RemarkText, 60), byteMode);
        QString head, rest;
        cutName(name, width, byteMode, &head, &rest);
        braxiCode(r.text(Rec::Code, 2), r.text(Rec::SwitchKey1, 4));
        r.remarkNo();
        r.level();
        remarks << QEM_RemarkRec(r.remarkNo(), r.text(Rec::Kind, 1), r.text(Rec::Quantity, 2),
                                 r.data + Rec::RemarkText);
        prices << QEM_PriceRec(r.text(Rec::PartNo, 12), r.text(Rec::Field7, 6), r.text(Rec::Quantity, 2),
                               r.text(Rec::OrderMark, 1) == QLatin1String("*") ? QStringLiteral("*")
                                                                              : r.text(Rec::PartNo, 12),
                               r.text(Rec::Field10, 20));
    }
    // Each number is looked up in the whole list, so repeated numbers are covered too.
    for (const QEM_RemarkRec& r : remarks)
        remarkText(remarks, r.number, (r.text[0] & 1) != 0);
    const PriceCaptions captions{QStringLiteral("marked"), QStringLiteral("single"), QStringLiteral("first"),
                                 QStringLiteral("further")};
    // Tries the first one to four prices. With no records the body does not run, which keeps
    // prices.first() from being called on an empty list.
    for (int n = 1; n <= prices.size() && n <= 4; ++n) {
        QString name = QStringLiteral("NAME"), partNo = QStringLiteral("12345-67890"),
                code = prices.first().s2.trimmed();
        int minLines = 1;
        addPriceLines(prices.mid(0, n), captions, &name, &partNo, &code, &minLines);
    }
    return 0;
}
