/*
 * Applies the configured colours, fonts and background picture to a window and to the widgets of
 * its form. Colours and the bold flag are read from the GUI section once, at construction, so a
 * decorator that already exists does not notice later changes to them. decorate() handles the bars
 * first, then the picture on the window and the form, then walks the form's descendants, with
 * takesBackground() choosing the branch for each one. A property marks the widgets that were given
 * a picture, and the clearing methods rely on it to leave other palettes alone.
 */
#include "WindowDecorator.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "LookHelpers.h"
#include "MenuBar.h"
#include "QTable.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "Paths.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {
CWindowDecorator* g_decorator = nullptr;
// An unset property reads as false, so a widget that never had a picture needs no preparation.
const char* const kPictureProperty = "kaldorBackground";

// Text that QColor cannot parse also gives an invalid colour, so setColours() treats a misspelt
// setting like a missing one.
QColor colourOf(const QString& key)
{
    const QString v = ShellEnv::value(key, QStringLiteral("GUI"));
    return v.isEmpty() ? QColor() : QColor(v);
}
} // namespace

CWindowDecorator::CWindowDecorator()
{
    m_barBackground = colourOf(QStringLiteral("ButtonBarBackgroundColor"));
    m_barForeground = colourOf(QStringLiteral("ButtonBarForegroundColor"));
    m_buttonBackground = colourOf(QStringLiteral("ButtonBackground"));
    m_buttonFont = colourOf(QStringLiteral("ButtonFontColor"));
    m_messageBackground = colourOf(QStringLiteral("MessageBackgroundColor"));
    m_buttonBold = ShellEnv::value(QStringLiteral("ButtonBold"), QStringLiteral("GUI")) == QLatin1String("1");
}

CWindowDecorator::~CWindowDecorator()
{
    // Only the registered decorator clears the pointer; destroying another one leaves the
    // registration intact. setInstance() does not delete the decorator it replaces.
    if (g_decorator == this)
        g_decorator = nullptr;
}

CWindowDecorator* CWindowDecorator::instance() { return g_decorator; }
void CWindowDecorator::setInstance(CWindowDecorator* decorator) { g_decorator = decorator; }

bool CWindowDecorator::nameEndsWith(const QWidget* w, const char* suffix)
{
    return w && w->objectName().endsWith(QLatin1String(suffix));
}

void CWindowDecorator::setColours(QWidget* w, const QColor& background, const QColor& foreground)
{
    // An invalid colour (a missing or empty key) leaves the style's colour.
    QPalette p = w->palette();
    // Both roles are set because it depends on the widget which of them it paints its background
    // with.
    if (background.isValid()) {
        p.setColor(QPalette::Button, background);
        p.setColor(QPalette::Window, background);
    }
    if (foreground.isValid()) {
        p.setColor(QPalette::ButtonText, foreground);
        p.setColor(QPalette::WindowText, foreground);
    }
    w->setPalette(p);
}

void CWindowDecorator::setBackgroundPicture(QWidget* w, const QPixmap& picture)
{
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, QBrush(picture));
    w->setPalette(p);
    // A plain child widget does not paint its Window brush by itself, so without this the picture
    // would stay invisible.
    w->setAutoFillBackground(true);
    w->setProperty(kPictureProperty, true);
}

void CWindowDecorator::clearWindowBackground(QWidget* w)
{
    // Without the mark nothing is touched, so a Window colour set by other code survives.
    if (!w || !w->property(kPictureProperty).toBool())
        return;
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, QPalette().brush(QPalette::Window));
    w->setPalette(p);
    w->setProperty(kPictureProperty, false);
}

bool CWindowDecorator::hasBackgroundPicture(const QWidget* w)
{
    return w && w->property(kPictureProperty).toBool();
}

// Tells whether the widget joins in the form's background. It must not be null. A false answer
// also sends a push button past the configured button colours in decorate().
bool CWindowDecorator::takesBackground(const QWidget* w)
{
    if (nameEndsWith(w, "_NOBG") || nameEndsWith(w, "_NONE"))
        return false;
    if (qobject_cast<const QMenuBar*>(w))
        return false;
    if (isTableWidget(w) || findParentTable(w))
        return false;
    static const char* const inside[] = {"ImgCellBase", "QListView", "EmokujiTable", "QTreeView",
                                         "QComboBox",   "QLineEdit", "QAbstractSpinBox"};
    // inherits() takes subclasses too, so a QSpinBox is caught by the QAbstractSpinBox entry.
    for (const char* cls : inside)
        if (w->inherits(cls) || findAncestor(w, cls, 3))
            return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("YouhinTableWidget"))
            return false;
    // An exact comparison, unlike inherits(): a subclass with its own meta-object is not excluded
    // here.
    if (qstrcmp(w->metaObject()->className(), "FormattedButton") == 0)
        return false;
    if (w->inherits("CellEmokuji"))
        return false;
    const QByteArray cls = w->metaObject()->className();
    if (cls.contains("SVG") || cls.contains("IOCA"))
        return false;
    return true;
}

// Returns a null pixmap for an empty name or a missing or unreadable file. Such failures are not
// cached, so a file that appears later is found on the next call.
QPixmap CWindowDecorator::backgroundPicture(const QString& name)
{
    if (name.isEmpty())
        return QPixmap();
    QString path = kaldor::resolvePath(name);
    if (!QFileInfo::exists(path))
        path = kaldor::resolvePath(QStringLiteral("c:/kaldor/dovo/") + name);
    auto it = m_pictures.constFind(path);
    if (it != m_pictures.constEnd())
        return it.value();
    QImage image;
    if (!QFileInfo::exists(path) || !image.load(path))
        return QPixmap();
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->geometry().size();
    if (Fonts::isSmallScreen())
        image = image.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The canvas has the full screen size because a brush repeats its pixmap, and a smaller one
    // would tile. Off the small screen the image keeps its own size: 800x600 on a 1280x1024 screen
    // leaves 480 white pixels on the right and 424 below.
    QPixmap picture(screen);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is copied into the cache.
        QPainter p(&picture);
        p.drawImage(0, 0, image);
    }
    m_pictures.insert(path, picture);
    return picture;
}

// May be called again for the same window: a null picture removes the one set before. The result
// is true on every path, even without a window or form.
bool CWindowDecorator::decorate(WindowBase* window, const QString& backgroundName, bool pictureEverywhere)
{
    if (!window)
        return true;
    QWidget* form = window->getForm();
    QMainWindow* top = window->getWindow();
    if (window->getKind() != WindowBase::Page) {
        // Buttons are numbered from 1, so the loop includes count() itself.
        if (ButtonBar* bar = window->getButtonBar())
            for (int k = 1; k <= bar->count(); ++k)
                setColours(bar->getButton(k), m_barBackground, m_barForeground);
        if (QStatusBar* sb = window->getStatusBar()) {
            QPalette p = sb->palette();
            p.setColor(QPalette::Window, Qt::white);
            sb->setPalette(p);
            sb->setAutoFillBackground(true);
        }
        if (MessageBar* mb = window->getMessageBar())
            mb->setMessageBackground(m_messageBackground);
    }
    const QPixmap picture = backgroundPicture(backgroundName);
    window->setBackground(backgroundName, pictureEverywhere);
    if (!picture.isNull()) {
        if (top)
            setBackgroundPicture(top, picture);
        if (form)
            setBackgroundPicture(form, picture);
    } else {
        if (top)
            clearWindowBackground(top);
        if (form)
            clearWindowBackground(form);
    }
    if (!form)
        return true;
    const bool domestic = Fonts::isDomestic();
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (takesBackground(w)) {
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                QFont f = Fonts::buttonFont();
                if (m_buttonBold)
                    f.setWeight(QFont::Bold);
                b->setFont(f);
                // Clearing has to come before colouring, since on a marked button it resets the
                // Window brush that setColours() fills.
                clearWindowBackground(b);
                setColours(b, m_buttonBackground, m_buttonFont);
            } else if (!picture.isNull() && (pictureEverywhere || !qobject_cast<QLineEdit*>(w))) {
                // Children show the form's picture through, aligned to it.
                w->setAutoFillBackground(false);
            }
        } else {
            if (qobject_cast<QLabel*>(w))
                clearWindowBackground(w);
            // Only the Disabled group changes; the enabled look stays as it was.
            QPalette p = w->palette();
            p.setColor(QPalette::Disabled, QPalette::Window, QColor(Qt::lightGray));
            p.setColor(QPalette::Disabled, QPalette::Base, QColor(Qt::lightGray));
            // A disabled value stays legible on that grey (contrast above 4:1).
            p.setColor(QPalette::Disabled, QPalette::Text, QColor(80, 80, 80));
            w->setPalette(p);
        }
        // The suffixes act separately: _NOBG refuses the background, _NODC keeps the font, _NONE
        // does both. Push buttons that take the background have already been given the button
        // font, whatever their suffix.
        const bool keepFont = nameEndsWith(w, "_NODC") || nameEndsWith(w, "_NONE");
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            if (!keepFont)
                w->setFont(Fonts::listFont());
        } else if (findParentTable(w) || findAncestor(w, "QListBox", 3)) {
            QFont f = Fonts::listFont();
            bool special = false;
            // In the domestic setting, anything below an ancestor named table1_NODC gets a fixed
            // size of 8 or 10 points instead of the list font's own.
            if (domestic)
                for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                    if (p->objectName() == QLatin1String("table1_NODC")) {
                        special = true;
                        break;
                    }
            if (special)
                f.setPointSize(Fonts::isSmallScreen() ? 8 : 10);
            w->setFont(f);
        } else if ((qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) && !keepFont) {
            QFont f = Fonts::labelFont();
            // The weight is reduced to two steps, so emphasis survives the font change: DemiBold
            // becomes Bold, Light becomes Normal. Repeating it changes nothing more.
            f.setWeight(w->font().weight() > QFont::Normal ? QFont::Bold : QFont::Normal);
            w->setFont(f);
        }
    }
    return true;
}

// Removes pictures only; the colours and fonts set by decorate() stay.
void CWindowDecorator::clearBackgrounds(WindowBase* window)
{
    if (!window)
        return;
    if (QWidget* form = window->getForm()) {
        const QList<QWidget*> all = form->findChildren<QWidget*>();
        for (QWidget* w : all)
            clearWindowBackground(w);
        // findChildren() does not return the form itself, so it is cleared separately.
        clearWindowBackground(form);
    }
    // For a Page the window around it is left as it is.
    if (window->getKind() != WindowBase::Page && window->getWindow())
        clearWindowBackground(window->getWindow());
}
