// ScrollView: a scroll view that shows one picture, scaled to the view, or
// one text.
//
// The view places itself into its parent's layout (or a grid layout of its
// own on the parent) so that it fills the parent. Every resize restarts a
// 200 ms single-shot timer whose timeout() fits the picture or the text to
// the view again (fitContents(), which derived views replace). The view
// stays enabled: setEnabled() through a ScrollView does nothing, a disable
// through QWidget is undone, and while a parent is disabled the view keeps
// the look of an enabled one.
#pragma once

#include <QPointer>
#include <QScrollArea>

class QGridLayout;
class QLabel;
class QLayout;
class QTimer;

class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr, const char* name = nullptr);
    ~ScrollView() override;

    // The view keeps its enabled state whatever is asked of it.
    void setEnabled(bool) {}

    // Loads the picture file (label emptied first); false when it does not
    // load.
    bool setImageFile(const QString& file);
    void setText(const QString& text);
    // setImageFile() and, when the file loaded, the picture scaled so that
    // it covers the view, with a scroll bar in the longer direction only.
    bool loadScaled(const QString& file);

    QLabel* label() const { return m_label; }
    QString imageFile() const { return m_imageFile; }
    QTimer* rescaleTimer() const { return m_rescaleTimer; }

public slots:
    // The delayed re-fit after a resize; a resize of the viewport caused
    // by the re-fit itself starts none.
    virtual void timeout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The re-fit: a text at the view's size without scroll bars; a picture
    // scaled to cover the view less 20 pixels each way, with a scroll bar
    // in its longer direction only.
    virtual void fitContents();

    QPointer<QLayout> m_viewLayout;
    QPixmap* m_picture = nullptr;
    QString m_imageFile;
    QTimer* m_rescaleTimer = nullptr;
    QLabel* m_label = nullptr;
    QImage* m_image = nullptr;
    bool m_skipNextTimeout = false;

private:
    void showPicture(const QSize& box, int exactHeight);
    void keepEnabledLook();

    bool m_ownLayout = false;
    bool m_fitting = false;
};
