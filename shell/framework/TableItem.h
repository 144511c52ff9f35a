// The cell items of the list tables, with the edit types, the replaceable
// flag and the alignment query that the screens use.
#pragma once

#include <QTableWidgetItem>

class QTable;

class QTableItem : public QTableWidgetItem {
public:
    // Never: the cell is not edited in place; OnTyping: typing on the
    // current cell starts its editor; WhenCurrent: the editor opens when
    // the cell becomes current; Always: the same on a Qt 6 table.
    enum EditType { Never, OnTyping, WhenCurrent, Always };
    // The item type that tells these items from plain QTableWidgetItems.
    static constexpr int ItemType = QTableWidgetItem::UserType + 310;

    // The table is the one the item is made for; the item goes into a cell
    // with setItem().
    QTableItem(QTable* table, EditType editType);
    QTableItem(QTable* table, EditType editType, const QString& text);
    ~QTableItem() override;

    EditType editType() const { return m_editType; }
    void setEditType(EditType type);
    // A replaceable item's text is replaced by what the user types on the
    // current cell; otherwise typing edits the text. True by default.
    bool isReplaceable() const { return m_replaceable; }
    void setReplaceable(bool on) { m_replaceable = on; }
    bool isEnabled() const { return flags() & Qt::ItemIsEnabled; }
    void setEnabled(bool on);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    int col() const { return column(); }
    QTable* table() const;

    // The alignment flags of the text; the default is left and vertically
    // centred.
    virtual int alignment() const;
    QVariant data(int role) const override;
    QTableWidgetItem* clone() const override;

private:
    EditType m_editType;
    bool m_replaceable = true;
    bool m_wordWrap = false;
};

// The cell of every list table: an item whose alignment is fixed when it
// is made.
class FormattedTableItem : public QTableItem {
public:
    FormattedTableItem(QTable* table, EditType editType, const QString& text, int alignment);
    int alignment() const override { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    QTableWidgetItem* clone() const override;

private:
    int m_alignment;
};

// The edit type of any item of a table: QTableItem's own, OnTyping for a
// plain item whose flags allow editing, Never otherwise.
QTableItem::EditType editTypeOf(const QTableWidgetItem* item);
