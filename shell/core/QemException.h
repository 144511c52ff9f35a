// The program's exception object for fatal errors.
//
// Thrown by value (code, source line, source file, message) by the settings
// layer, the search libraries and the screens; the calling program's
// top-level handler shows it in the error box and writes the log. It is
// defined once here, in libkaldor_core, with default visibility, so that a
// throw in one shared library is caught by type in another.
#pragma once

#include <QString>
#include <QtGlobal>

class Q_DECL_EXPORT QEM_Exception {
public:
    QEM_Exception(int code, int line, const QString& file, const QString& message);
    QEM_Exception(const QEM_Exception&) = default;
    QEM_Exception& operator=(const QEM_Exception&) = default;
    // Out of line: anchors the type information in libkaldor_core.
    virtual ~QEM_Exception();

    int getCode() const { return code; }
    int getLine() const { return line; }
    QString getFile() const { return file; }
    QString getMessage() const { return message; }

    qint32 code;
    qint32 line;
    QString file;
    QString message;
};
