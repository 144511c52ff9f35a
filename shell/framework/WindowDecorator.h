// The look of the screens: function-key, button and message-line colours
// from section [GUI] of DOZIRO.INI, one background picture per screen, and
// the fonts of the form widgets.
//
// The last five characters of a widget's object name steer the look:
// "_NOBG" keeps it out of the background treatment, "_NODC" keeps its
// designed font, "_NONE" does both.
#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>

class QWidget;
class WindowBase;

class CWindowDecorator {
public:
    // Reads the [GUI] settings of the application's environment settings.
    CWindowDecorator();
    ~CWindowDecorator();

    // The process-wide decorator (made and deleted by the application
    // controller); null when none exists.
    static CWindowDecorator* instance();
    static void setInstance(CWindowDecorator* decorator);

    bool decorate(WindowBase* window, const QString& backgroundName, bool pictureEverywhere);
    static void clearBackgrounds(WindowBase* window);

    // The picture for a background name (cached), null when none loads.
    QPixmap backgroundPicture(const QString& name);

    QColor buttonBarBackground() const { return m_barBackground; }
    QColor buttonBarForeground() const { return m_barForeground; }
    QColor buttonBackground() const { return m_buttonBackground; }
    QColor buttonFontColor() const { return m_buttonFont; }
    QColor messageBackground() const { return m_messageBackground; }
    bool buttonBold() const { return m_buttonBold; }

    // True unless the widget is kept out of the background treatment.
    static bool takesBackground(const QWidget* widget);
    static bool nameEndsWith(const QWidget* widget, const char* suffix);

    static void setBackgroundPicture(QWidget* widget, const QPixmap& picture);
    static void clearWindowBackground(QWidget* widget);
    static bool hasBackgroundPicture(const QWidget* widget);

private:
    static void setColours(QWidget* w, const QColor& background, const QColor& foreground);

    QColor m_barBackground;
    QColor m_barForeground;
    QColor m_buttonBackground;
    QColor m_buttonFont;
    QColor m_messageBackground;
    bool m_buttonBold = false;
    QHash<QString, QPixmap> m_pictures;
};
