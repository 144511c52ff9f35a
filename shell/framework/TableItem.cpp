/*
 * Gives table cells an edit type, a replaceable flag and an alignment on top of Qt's item. The
 * edit type is mirrored in Qt's editable flag, and the alignment reaches the view through data(),
 * which asks the virtual alignment() when the item stores none. editTypeOf() reads the edit type
 * back from either sort of item.
 */
#include "TableItem.h"

#include "QTable.h"

QTableItem::QTableItem(QTable*, EditType editType) : QTableWidgetItem(ItemType), m_editType(editType)
{
    setEditType(editType);
}

QTableItem::QTableItem(QTable*, EditType editType, const QString& text)
    : QTableWidgetItem(text, ItemType), m_editType(editType)
{
    setEditType(editType);
}

QTableItem::~QTableItem() = default;

void QTableItem::setEditType(EditType type)
{
    m_editType = type;
    Qt::ItemFlags f = flags();
    if (type == Never)
        f &= ~Qt::ItemIsEditable;
    else
        f |= Qt::ItemIsEditable;
    setFlags(f);
}

void QTableItem::setEnabled(bool on)
{
    setFlags(on ? flags() | Qt::ItemIsEnabled : flags() & ~Qt::ItemIsEnabled);
}

QTable* QTableItem::table() const { return qobject_cast<QTable*>(tableWidget()); }

int QTableItem::alignment() const { return int(Qt::AlignLeft | Qt::AlignVCenter); }

QVariant QTableItem::data(int role) const
{
    // An alignment stored in the item itself wins; alignment() is only the fallback, so a subclass
    // changes the default by overriding it.
    if (role == Qt::TextAlignmentRole) {
        const QVariant own = QTableWidgetItem::data(role);
        return own.isValid() ? own : QVariant(alignment());
    }
    return QTableWidgetItem::data(role);
}

QTableWidgetItem* QTableItem::clone() const
{
    // The assignment copies Qt's data and flags but not the members added here, so those are
    // carried over separately.
    auto* c = new QTableItem(nullptr, m_editType);
    *static_cast<QTableWidgetItem*>(c) = *this;
    c->m_replaceable = m_replaceable;
    c->m_wordWrap = m_wordWrap;
    return c;
}

FormattedTableItem::FormattedTableItem(QTable* table, EditType editType, const QString& text, int alignment)
    : QTableItem(table, editType, text), m_alignment(alignment)
{
}

QTableWidgetItem* FormattedTableItem::clone() const
{
    auto* c = new FormattedTableItem(nullptr, editType(), text(), m_alignment);
    *static_cast<QTableWidgetItem*>(c) = *this;
    c->setReplaceable(isReplaceable());
    return c;
}

QTableItem::EditType editTypeOf(const QTableWidgetItem* item)
{
    if (!item)
        return QTableItem::OnTyping;
    // A plain item has nothing but its editable flag to go by, so WhenCurrent and Always can only
    // come from a QTableItem.
    if (const auto* own = dynamic_cast<const QTableItem*>(item))
        return own->editType();
    return (item->flags() & Qt::ItemIsEditable) ? QTableItem::OnTyping : QTableItem::Never;
}
