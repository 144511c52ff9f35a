// The one seam for message boxes, question boxes and file dialogs.
//
// With KALDOR_AUTO_ANSWER=yes|no|ok every box is answered so (question
// boxes: "no" answers No, "yes" and "ok" answer Yes; file dialogs are
// cancelled) and its id and text are printed on stderr. A test can install
// a handler that answers instead. Without a QApplication no box is shown:
// the request is printed and answered with its default (message boxes Ok,
// questions No unless defaultYes, file dialogs cancelled).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kaldor {

class Dialogs {
public:
    enum class Kind { Information, Warning, Critical, Question, OpenFile, SaveFile, ExistingDirectory };
    enum class Answer { Ok, Yes, No, Cancel };

    struct Request {
        Kind kind = Kind::Information;
        QString id;         // message id ("ME0012") or screen-specific name of the box
        QString title;
        QString text;       // message text, or the start folder of a file dialog
        QString filter;     // file dialogs: name filter
        bool defaultYes = false;
        bool withCancel = false;   // question with a Cancel button
    };
    struct Reply {
        Answer answer = Answer::Ok;
        QString path;       // file dialogs: the chosen path, "" when cancelled
        QString selectedFilter;   // file dialogs: the filter the user chose
    };
    using Handler = std::function<Reply(const Request&)>;

    static void information(QWidget* parent, const QString& id, const QString& title, const QString& text);
    static void warning(QWidget* parent, const QString& id, const QString& title, const QString& text);
    static void critical(QWidget* parent, const QString& id, const QString& title, const QString& text);
    // Yes/No box; true for Yes.
    static bool question(QWidget* parent, const QString& id, const QString& title, const QString& text,
                         bool defaultYes = true);
    // Yes/No/Cancel box.
    static Answer questionWithCancel(QWidget* parent, const QString& id, const QString& title,
                                     const QString& text, bool defaultYes = true);

    static QString getOpenFileName(QWidget* parent, const QString& id, const QString& caption,
                                   const QString& dir = QString(), const QString& filter = QString());
    static QString getSaveFileName(QWidget* parent, const QString& id, const QString& caption,
                                   const QString& dir = QString(), const QString& filter = QString());
    // The same, with the filter the user chose ("" when cancelled).
    static QString getSaveFileName(QWidget* parent, const QString& id, const QString& caption, const QString& dir,
                                   const QString& filter, QString* selectedFilter);
    static QString getExistingDirectory(QWidget* parent, const QString& id, const QString& caption,
                                        const QString& dir = QString());

    // Every request goes to the handler while one is installed.
    static void setHandler(Handler handler);
    static void clearHandler();

    // Runs a request through the seam (handler, auto answer, or a real box).
    static Reply ask(QWidget* parent, const Request& request);
};

} // namespace kaldor
