/*
 * Shows a row of up to twelve function keys and reports each use as a signal with the key's
 * number, counted from 1. The ButtonBar widget itself stays hidden; the buttons stand in a
 * separate row widget, and the bar is their event filter and the sender of the signals. Mouse
 * clicks arrive through one slot per key and the F keys through the filter, and both meet in
 * buttonClicked. FormattedButton is independent of the bar: a push button that paints its own
 * aligned text and focus frame.
 */
#include "ButtonBar.h"

#include "KeyTimer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <cmath>

// The clamp to 1..12 keeps the width division below from dividing by zero and the index into
// slotsByKey inside the table.
ButtonBar::ButtonBar(int n, const QFont& font, QWidget* parent) : QWidget(parent), m_count(qBound(1, n, 12))
{
    hide();
    m_row = new QWidget(parent);
    m_row->setObjectName(QStringLiteral("ButtonBarRow"));
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(0, 0, 0, 0);
    const int maxWidth = screenWidth() / m_count;
    const int maxHeight = keyHeight(font);
    static const char* const slotsByKey[12] = {
        SLOT(button1Clicked()), SLOT(button2Clicked()), SLOT(button3Clicked()),  SLOT(button4Clicked()),
        SLOT(button5Clicked()), SLOT(button6Clicked()), SLOT(button7Clicked()),  SLOT(button8Clicked()),
        SLOT(button9Clicked()), SLOT(button10Clicked()), SLOT(button11Clicked()), SLOT(button12Clicked())};
    for (int k = 1; k <= m_count; ++k) {
        auto* b = new QPushButton(m_row);
        b->setObjectName(QStringLiteral("fkey%1").arg(k));
        b->setFont(font);
        // The filter sees the keys pressed while one of these buttons has the focus.
        b->installEventFilter(this);
        b->setMaximumHeight(maxHeight);
        b->setMaximumWidth(maxWidth);
        // The keys share the row up to their widest (a caption's own width
        // would make the row ask for more than a small window has, and the
        // last key stand out of it); each caption is shorter than its share.
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
        b->setAutoDefault(false);
        m_layout->addWidget(b);
        m_buttons.append(b);
        connect(b, SIGNAL(clicked()), this, slotsByKey[k - 1]);
    }
    // In a status bar the row is added with stretch 1, so it takes the spare width.
    if (auto* status = qobject_cast<QStatusBar*>(parent))
        status->addPermanentWidget(m_row, 1);
}

ButtonBar::~ButtonBar()
{
    // The filter goes first, so no event of a dying button reaches the bar. A deleted button
    // leaves its parent's child list, so deleting m_row afterwards does not delete it again.
    for (QPushButton* b : qAsConst(m_buttons)) {
        b->removeEventFilter(this);
        delete b;
    }
    m_buttons.clear();
    delete m_row;
}

int ButtonBar::keyHeight(const QFont& font)
{
    // A caption stands on two lines ("F12" over "終了"): their line boxes
    // inside the bevel, and a pixel between the descenders of the second
    // line and the bevel's edge. The key fonts at full screen size need
    // more than 30 pixels for them; the caption is then shown whole.
    const QFontMetricsF fm(font);
    const int bevel = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // A line spacing of 14.3 with a bevel of 2 gives 29 + 4 + 1 = 34; a spacing of 12 gives 29 and
    // is raised to 30.
    return qMax(30, int(std::ceil(2 * fm.lineSpacing())) + 2 * bevel + 1);
}

int ButtonBar::screenWidth()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().width();
    return 1024;
}

QString ButtonBar::splitCaption(const QString& caption)
{
    // The search starts at the second character, so the leading letter stays with its digits:
    // "F12終了" breaks before the 終, at index 3. Captions such as "F5", and empty ones, come back
    // unchanged.
    for (int i = 1; i < caption.size(); ++i) {
        if (!caption.at(i).isDigit()) {
            QString s = caption;
            s.insert(i, QLatin1Char('\n'));
            return s;
        }
    }
    return caption;
}

void ButtonBar::setButtonTexts(const QStringList& texts)
{
    // Surplus texts are ignored, and keys beyond the end of a short list keep their caption and
    // state.
    for (int i = 1; i <= m_count && i <= texts.size(); ++i) {
        const QString caption = splitCaption(texts.at(i - 1));
        QPushButton* b = m_buttons.at(i - 1);
        b->setText(caption);
        // Only this method ties the state to the caption; setButtonText leaves a key enabled or
        // disabled as it was.
        b->setEnabled(!caption.isEmpty());
    }
}

void ButtonBar::setButtonText(int k, const QString& text, bool splitLine)
{
    if (k < 1 || k > m_count)
        return;
    m_buttons.at(k - 1)->setText(splitLine ? splitCaption(text) : text);
}

void ButtonBar::setButtonEnabled(int k, bool enabled)
{
    if (k < 1 || k > m_count)
        return;
    m_buttons.at(k - 1)->setEnabled(enabled);
}

QPushButton* ButtonBar::getButton(int k) const
{
    if (k < 1 || k > m_count)
        return nullptr;
    return m_buttons.at(k - 1);
}

void ButtonBar::adjustButtonWidths(int windowMode)
{
    // On a screen 1200 wide with 8 keys, mode 0 allows 150 pixels a key and other modes 100, the
    // width of a full row of twelve.
    const int w = screenWidth() / (windowMode != 0 ? 12 : m_count);
    for (QPushButton* b : qAsConst(m_buttons))
        b->setMaximumWidth(w);
}

// Counts from 0, unlike the key numbers; the caller adds 1. An object that is not a key also gives
// 0.
int ButtonBar::indexOfButton(QObject* button) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i) == button)
            return i;
    return 0;
}

void ButtonBar::buttonClicked(int k)
{
    // A number outside the row gives null, and a key without a caption stays silent even when it
    // is enabled.
    QPushButton* b = getButton(k);
    if (b && !b->text().isEmpty())
        emit functionKeyClicked(k);
}

void ButtonBar::button1Clicked() { buttonClicked(1); }
void ButtonBar::button2Clicked() { buttonClicked(2); }
void ButtonBar::button3Clicked() { buttonClicked(3); }
void ButtonBar::button4Clicked() { buttonClicked(4); }
void ButtonBar::button5Clicked() { buttonClicked(5); }
void ButtonBar::button6Clicked() { buttonClicked(6); }
void ButtonBar::button7Clicked() { buttonClicked(7); }
void ButtonBar::button8Clicked() { buttonClicked(8); }
void ButtonBar::button9Clicked() { buttonClicked(9); }
void ButtonBar::button10Clicked() { buttonClicked(10); }
void ButtonBar::button11Clicked() { buttonClicked(11); }
void ButtonBar::button12Clicked() { buttonClicked(12); }

bool ButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    switch (key) {
    case Qt::Key_Escape:
        emit escapePressed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts on the focused key: the third button has index 2 and reports 3. The key timer
        // is not asked here.
        emit functionKeyClicked(indexOfButton(watched) + 1);
        return true;
    case Qt::Key_Home:
        emit homePressed();
        return true;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // Qt's codes for the F keys are consecutive, so F3 gives 3 whichever button has the focus.
        const int k = key - Qt::Key_F1 + 1;
        QPushButton* b = getButton(k);
        if (b && b->isEnabled() && keyTimerAllowsKey())
            buttonClicked(k);
        // Restarted after every F key press, also a refused one or one without a button, and only
        // after directly connected slots have run.
        restartKeyTimer();
        return true;
    }
    return false;
}

FormattedButton::FormattedButton(QWidget* parent, const char* name)
    : QPushButton(parent), m_alignment(Qt::AlignLeft | Qt::AlignVCenter)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void FormattedButton::setAlignment(int flags)
{
    m_alignment = flags;
    repaint();
}

void FormattedButton::setFormattedText(const QString& text)
{
    // The base class's text is emptied so that its paintEvent draws the bare button; otherwise two
    // texts would lie over each other. As a result text() returns an empty string here.
    QPushButton::setText(QString());
    m_text = text;
    repaint();
}

void FormattedButton::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    QPainter p(this);
    const QColor fg = palette().color(foregroundRole());
    p.setPen(fg);
    p.drawText(rect().adjusted(4, 0, 0, 0), m_alignment, m_text);
    // drawRect with a 1 pixel pen covers one pixel more than the given width and height, so
    // without the -1 the right and bottom lines would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QPen pen(Qt::red, 2, Qt::DotLine);
        p.setPen(pen);
        // For a width of 100 the frame runs from x 4 to 95, which leaves 4 pixels on either side.
        p.drawRect(4, 4, width() - 9, height() - 9);
    }
}

void FormattedButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    qDebug("focus in..");
    // The dotted frame depends on hasFocus(), so both focus handlers paint anew.
    repaint();
}

void FormattedButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    repaint();
}

void FormattedButton::resizeEvent(QResizeEvent* e)
{
    QPushButton::resizeEvent(e);
    qDebug("resize");
}
