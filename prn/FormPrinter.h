// The printer of the continuous user-defined form: a device that prints
// lines of text at fixed positions, form after form.
//
// Two back ends: the Qt printer (the default printer, or a PDF file with
// KALDOR_PRINT_TO_PDF), and, with KALDOR_FORM_TRACE=<file>, a trace of
// form, line and text written into that file (UTF-8, one record a line):
//     begin|<document>|<form name>|<width>x<height>mm
//     font|<face>|<height>|<width>
//     form|<number from 1>
//     line|<line on the form from 0>|<text>
//     end
#pragma once

#include <QString>
#include <memory>

// The continuous form: 345.44 mm x 76.2 mm (13.6 x 3 inches), printable
// everywhere.
struct ContinuousForm {
    static QString name();                          // "ﾕｰｻﾞ設定用紙"
    static constexpr int widthMicrons = 345440;
    static constexpr int heightMicrons = 76200;
    // A form of the printer serves when it is at least as wide and exactly as high.
    static bool fits(int widthMicrons, int heightMicrons);
};

class FormPrinter {
public:
    virtual ~FormPrinter();

    // Selects the continuous form (defining it as a custom size when the
    // printer has no such form) and starts the document with its first form.
    virtual bool begin(const QString& documentName) = 0;
    // Vertical resolution of the device in dots per inch (after begin).
    virtual int verticalDpi() const = 0;
    // The face with the character height in device pixels; charWidth is
    // the average character width in device pixels, 0 for the face's own.
    virtual bool selectFont(const QString& face, int height, int charWidth) = 0;
    // Draws the text with its top-left corner at (x, y), device pixels.
    virtual bool textOut(int x, int y, const QString& text) = 0;
    // Ends the current form and starts the next.
    virtual bool nextForm() = 0;
    // Ends the last form and the document.
    virtual bool end() = 0;

    // The back end of this run: the trace when KALDOR_FORM_TRACE is set,
    // else the Qt printer.
    static std::unique_ptr<FormPrinter> create();
};

// Trace back end (tests).
class TraceFormPrinter : public FormPrinter {
public:
    explicit TraceFormPrinter(const QString& traceFile);
    ~TraceFormPrinter() override;

    bool begin(const QString& documentName) override;
    int verticalDpi() const override;
    bool selectFont(const QString& face, int height, int charWidth) override;
    bool textOut(int x, int y, const QString& text) override;
    bool nextForm() override;
    bool end() override;

private:
    bool write(const QString& record);

    struct Data;
    std::unique_ptr<Data> d;
};

// Qt printer back end.
class QtFormPrinter : public FormPrinter {
public:
    QtFormPrinter();
    ~QtFormPrinter() override;

    bool begin(const QString& documentName) override;
    int verticalDpi() const override;
    bool selectFont(const QString& face, int height, int charWidth) override;
    bool textOut(int x, int y, const QString& text) override;
    bool nextForm() override;
    bool end() override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
