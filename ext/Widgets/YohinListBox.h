// CYohinListBox: the accessory-name list of the accessory screens. The
// clerk's marks never change the list by themselves: a mouse press on a
// row, Return or Enter report the row and the state it asks for through
// yohinListBoxSelected(row, new state, by keyboard), and the screen sets
// the marks. Escape, Home and F1 ... F12 are passed on as signals.
#pragma once

#include <QListWidget>

class CYohinListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CYohinListBox(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

public slots:
    // The row chosen by Return or Enter: reports it with the opposite of its
    // mark and true.
    void handleSelected(int row);

signals:
    void fkeyEvent(int key);
    void escapePressed();
    void yohinListBoxSelected(int row, bool selected, bool byKey);
    void homePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The list's own mouse and key handling selects nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};
