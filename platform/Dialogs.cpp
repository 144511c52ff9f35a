/*
 * Routes each request for a box through ask(), which picks one of four ways to answer it. An
 * installed handler comes first, then the answer named in the environment, then the defaults when
 * there is no QApplication, and last a real Qt box. The public helpers only fill a Request and
 * turn the Reply into a bool, an Answer or a path. The handler is the one piece of shared state
 * and is guarded by a mutex; the automatic ways also write a line to stderr.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace kaldor {

namespace {

QMutex& handlerMutex()
{
    // Never destroyed: still there for a call from an exit handler.
    static QMutex& m = *new QMutex;
    return m;
}

// An empty function means that no handler is installed. The reference is to shared data, so hold
// handlerMutex() while reading or assigning it.
Dialogs::Handler& installedHandler()
{
    // Never destroyed: still there for a call from an exit handler.
    static Dialogs::Handler& h = *new Dialogs::Handler;
    return h;
}

const char* kindName(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Information: return "information";
    case Dialogs::Kind::Warning: return "warning";
    case Dialogs::Kind::Critical: return "critical";
    case Dialogs::Kind::Question: return "question";
    case Dialogs::Kind::OpenFile: return "open-file";
    case Dialogs::Kind::SaveFile: return "save-file";
    case Dialogs::Kind::ExistingDirectory: return "directory";
    }
    // Reached only by a value outside the enum, such as a cast integer; all named kinds return
    // above.
    return "box";
}

const char* answerName(Dialogs::Answer a)
{
    switch (a) {
    case Dialogs::Answer::Ok: return "ok";
    case Dialogs::Answer::Yes: return "yes";
    case Dialogs::Answer::No: return "no";
    case Dialogs::Answer::Cancel: return "cancel";
    }
    return "?";
}

bool isMessage(Dialogs::Kind k)
{
    return k == Dialogs::Kind::Information || k == Dialogs::Kind::Warning || k == Dialogs::Kind::Critical;
}

bool isFileDialog(Dialogs::Kind k)
{
    return k == Dialogs::Kind::OpenFile || k == Dialogs::Kind::SaveFile || k == Dialogs::Kind::ExistingDirectory;
}

void report(const Dialogs::Request& r, const Dialogs::Reply& reply, const char* how)
{
    QString text = r.text;
    // Keeps a text of several lines on one output line: a line break is printed as a backslash and
    // an n.
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // The arguments go into one arg() call, which fills all places in a single pass. Chained calls
    // would take a "%1" inside a title or text for a place to fill.
    const QByteArray line = QStringLiteral("[dialog %1] %2 id=%3 title=\"%4\" text=\"%5\" -> %6\n")
                                .arg(QString::fromLatin1(how), QString::fromLatin1(kindName(r.kind)), r.id,
                                     r.title, text, QString::fromLatin1(answerName(reply.answer)))
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// The answer given without showing a box: auto answer or no GUI.
Dialogs::Reply automaticReply(const Dialogs::Request& r, const QByteArray& autoAnswer)
{
    Dialogs::Reply reply;
    // File dialogs are tested first, so even "yes" cancels them: there is no path to give back.
    if (isFileDialog(r.kind)) {
        reply.answer = Dialogs::Answer::Cancel;
    } else if (isMessage(r.kind)) {
        // A message box has only one button, so "no" gives Ok here too.
        reply.answer = Dialogs::Answer::Ok;
    } else if (autoAnswer == "yes" || autoAnswer == "ok") {
        reply.answer = Dialogs::Answer::Yes;
    } else if (autoAnswer == "no") {
        reply.answer = Dialogs::Answer::No;
    } else {
        // Takes any other word, such as "maybe", and the empty array that ask() passes without a
        // GUI. Cancel is not given to a question here, even when withCancel is set.
        reply.answer = r.defaultYes ? Dialogs::Answer::Yes : Dialogs::Answer::No;
    }
    return reply;
}

// Blocks in a nested event loop until the user closes the box, so it has to run in the GUI thread.
Dialogs::Reply showBox(QWidget* parent, const Dialogs::Request& r)
{
    Dialogs::Reply reply;
    switch (r.kind) {
    case Dialogs::Kind::Information:
    case Dialogs::Kind::Warning:
    case Dialogs::Kind::Critical: {
        const QMessageBox::Icon icon = r.kind == Dialogs::Kind::Information ? QMessageBox::Information
                                       : r.kind == Dialogs::Kind::Warning   ? QMessageBox::Warning
                                                                            : QMessageBox::Critical;
        QMessageBox box(icon, r.title, r.text, QMessageBox::Ok, parent);
        box.exec();
        reply.answer = Dialogs::Answer::Ok;
        break;
    }
    case Dialogs::Kind::Question: {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        // With a Cancel button, Escape or closing the window means Cancel; with Yes and No alone,
        // Qt takes No for it.
        if (r.withCancel)
            buttons |= QMessageBox::Cancel;
        QMessageBox box(QMessageBox::Question, r.title, r.text, buttons, parent);
        box.setDefaultButton(r.defaultYes ? QMessageBox::Yes : QMessageBox::No);
        const int b = box.exec();
        // Whatever is neither Yes nor No becomes Cancel, which question() in turn reads as false.
        reply.answer = b == QMessageBox::Yes ? Dialogs::Answer::Yes
                       : b == QMessageBox::No ? Dialogs::Answer::No
                                              : Dialogs::Answer::Cancel;
        break;
    }
    case Dialogs::Kind::OpenFile:
        // For the file kinds r.text holds the place to start in. The answer is not known here; it
        // is derived from the path after the switch.
        reply.path = QFileDialog::getOpenFileName(parent, r.title, r.text, r.filter, &reply.selectedFilter,
                                                  QFileDialog::DontUseNativeDialog);
        break;
    case Dialogs::Kind::SaveFile:
        reply.path = QFileDialog::getSaveFileName(parent, r.title, r.text, r.filter, &reply.selectedFilter,
                                                  QFileDialog::DontUseNativeDialog);
        break;
    case Dialogs::Kind::ExistingDirectory:
        // Takes no filter, and unlike the two calls above leaves Qt free to use the platform's own
        // dialog.
        reply.path = QFileDialog::getExistingDirectory(parent, r.title, r.text);
        break;
    }
    // Qt reports a cancelled file dialog only by an empty path, so the answer comes from that.
    // Message and question boxes keep the answer set in the switch.
    if (isFileDialog(r.kind))
        reply.answer = reply.path.isEmpty() ? Dialogs::Answer::Cancel : Dialogs::Answer::Ok;
    return reply;
}

} // namespace

Dialogs::Reply Dialogs::ask(QWidget* parent, const Request& request)
{
    // The handler is copied under the lock and called after the lock is released. It may therefore
    // call ask(), setHandler() or clearHandler() itself without a deadlock, and another thread
    // that replaces it meanwhile does not destroy the copy in use.
    Handler handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = installedHandler();
    }
    if (handler)
        return handler(request);
    // Read anew at each request, so a change during the run takes effect. " YES " becomes "yes"; a
    // value of blanks alone counts as unset.
    const QByteArray autoAnswer = qgetenv("KALDOR_AUTO_ANSWER").trimmed().toLower();
    if (!autoAnswer.isEmpty()) {
        const Reply reply = automaticReply(request, autoAnswer);
        report(request, reply, "auto");
        return reply;
    }
    // The cast gives null both when there is no application object and when it is a plain
    // QCoreApplication, under which widgets cannot be created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const Reply reply = automaticReply(request, QByteArray());
        report(request, reply, "no-gui");
        return reply;
    }
    return showBox(parent, request);
}

// Drops the reply, since a message box has nothing to decide. The parent matters only for a real
// box; a handler does not get it.
static void message(QWidget* parent, Dialogs::Kind kind, const QString& id, const QString& title,
                    const QString& text)
{
    Dialogs::Request r;
    r.kind = kind;
    r.id = id;
    r.title = title;
    r.text = text;
    Dialogs::ask(parent, r);
}

void Dialogs::information(QWidget* parent, const QString& id, const QString& title, const QString& text)
{
    message(parent, Kind::Information, id, title, text);
}

void Dialogs::warning(QWidget* parent, const QString& id, const QString& title, const QString& text)
{
    message(parent, Kind::Warning, id, title, text);
}

void Dialogs::critical(QWidget* parent, const QString& id, const QString& title, const QString& text)
{
    message(parent, Kind::Critical, id, title, text);
}

// Only Yes gives true, so a handler that replies Ok or Cancel is read as No.
bool Dialogs::question(QWidget* parent, const QString& id, const QString& title, const QString& text,
                       bool defaultYes)
{
    Request r;
    r.kind = Kind::Question;
    r.id = id;
    r.title = title;
    r.text = text;
    r.defaultYes = defaultYes;
    return ask(parent, r).answer == Answer::Yes;
}

// Hands the answer on unchanged, so a handler's Ok reaches the caller as Ok and not as Yes.
Dialogs::Answer Dialogs::questionWithCancel(QWidget* parent, const QString& id, const QString& title,
                                            const QString& text, bool defaultYes)
{
    Request r;
    r.kind = Kind::Question;
    r.id = id;
    r.title = title;
    r.text = text;
    r.defaultYes = defaultYes;
    r.withCancel = true;
    return ask(parent, r).answer;
}

// Common path of the file functions: the caption travels as the title and the start folder as the
// text.
static QString fileRequest(QWidget* parent, Dialogs::Kind kind, const QString& id, const QString& caption,
                           const QString& dir, const QString& filter, QString* selectedFilter = nullptr)
{
    Dialogs::Request r;
    r.kind = kind;
    r.id = id;
    r.title = caption;
    r.text = dir;
    r.filter = filter;
    const Dialogs::Reply reply = Dialogs::ask(parent, r);
    // Cancel alone decides. A path that a handler sends along with Cancel is dropped, and any
    // other answer lets the path through.
    const bool cancelled = reply.answer == Dialogs::Answer::Cancel;
    // Written on cancel too, so the caller's old value does not survive; it is not read as a
    // preselection either.
    if (selectedFilter)
        *selectedFilter = cancelled ? QString() : reply.selectedFilter;
    return cancelled ? QString() : reply.path;
}

QString Dialogs::getOpenFileName(QWidget* parent, const QString& id, const QString& caption, const QString& dir,
                                 const QString& filter)
{
    return fileRequest(parent, Kind::OpenFile, id, caption, dir, filter);
}

QString Dialogs::getSaveFileName(QWidget* parent, const QString& id, const QString& caption, const QString& dir,
                                 const QString& filter)
{
    return fileRequest(parent, Kind::SaveFile, id, caption, dir, filter);
}

QString Dialogs::getSaveFileName(QWidget* parent, const QString& id, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter)
{
    return fileRequest(parent, Kind::SaveFile, id, caption, dir, filter, selectedFilter);
}

QString Dialogs::getExistingDirectory(QWidget* parent, const QString& id, const QString& caption,
                                      const QString& dir)
{
    return fileRequest(parent, Kind::ExistingDirectory, id, caption, dir, QString());
}

void Dialogs::setHandler(Handler handler)
{
    QMutexLocker lock(&handlerMutex());
    // The old handler is destroyed while the mutex is held, so the destructors of what it captured
    // must not call back into Dialogs.
    installedHandler() = std::move(handler);
}

void Dialogs::clearHandler()
{
    QMutexLocker lock(&handlerMutex());
    installedHandler() = Handler();
}

} // namespace kaldor
