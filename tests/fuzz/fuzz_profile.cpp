// The toolkit profile (profile.ini in the working folder): the settings the
// library reads when it is loaded, the colours a view service reads, and the
// profile reader's look-ups on any file.
#include "FuzzSupport.h"

#include "ZRProfile.h"

#include <QCoreApplication>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_profile";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    fuzz::put(prog + QStringLiteral("/profile.ini"), fuzz::bytes(data, size));

    bool exists = false;
    const std::string path = ZRProfilePath(&exists);
    ZRLoadToolkitSettings();
    const ZRProfileText profile(exists ? path : std::string());
    static const char* const kKeys[][2] = {
        {"highlight", "text_fore_color"}, {"highlight", "text_back_color"}, {"reverse", "text_fore_color"},
        {"reverse", "text_back_color"},   {"highlight", "path_color"},      {"highlight", "closed_path_fill_color"},
        {"text", "font_name"},            {"text", "weight"},               {"pick", "rect_size"},
        {"intersect", "margin_width"},    {"", ""},                         {"text", ""},
    };
    for (const auto& k : kKeys) {
        profile.Get(k[0], k[1], "default");
        profile.ReadNumber(k[0], k[1], 7);
        ZRGetPrivateProfileString(k[0], k[1], "default", path);
        ZRProfileReadText(k[0], k[1], "");
        ZRProfileReadNumber(k[0], k[1], 5);
    }
    ZRParseProfileNumber(std::string(reinterpret_cast<const char*>(data), size), 3);
    return 0;
}
