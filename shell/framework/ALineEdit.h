// The line editor that the list tables' handler places into a cell.
//
// It is a QLineEdit in every respect but one: when the editor is taller
// than one line of text plus 4 pixels, its contents are drawn higher by
// half of the spare height, so that the text stands near the top of a tall
// row instead of in its middle.
#pragma once

#include <QLineEdit>

class ALineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ALineEdit(QWidget* parent = nullptr, const char* name = nullptr);
    ~ALineEdit() override;

    // The vertical shift of the contents for an editor of the height and a
    // font of the line spacing: 0 or negative (upwards).
    static int contentShift(int height, int lineSpacing);
    // The shift in force for the editor's present height and font.
    int drawContentsShift() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // QLineEdit centres its text vertically; for a shift the text is
    // aligned to the top with a top margin that puts it exactly the shift
    // above the centred place.
    void applyShift();

    bool m_shifted = false;
};
