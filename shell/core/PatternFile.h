// A link pattern file "../SAVE/<name>.pat" as the settings program writes
// it and the settings program and the main program's hand-over read it.
//
// Its program, folder, file name and separator are the administrator's own
// text and keep the package's set of the clerk's text (Shift-JIS on the
// domestic package, Latin-1 on the overseas one). Where that set writes the
// text otherwise than the file codec, the file names it in [HEADER]
// "Codec"; a file without the key (plain ASCII, written before the key, or
// on the domestic package) is in the file codec.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class CEnvSettings;

namespace patternfile {

// The [HEADER] key that names the file's codec.
QString codecKey();
// The line the writer adds at the end of [HEADER] for a file of the text
// ("" when the file codec writes the text as the clerk-text codec does).
QString codecLine(const QString& text);
// The file's bytes for its text.
QByteArray encode(const QString& text);
// The file read in the codec it names.
std::unique_ptr<CEnvSettings> open(const QString& path);

} // namespace patternfile
