/*
 * Passes QHeaderView's signals and setters on under a second set of names and paints table
 * sections by their state. QSpecialHeader forwards the section signals from its constructor and
 * adds released() through its mouse handler. QSpecialTableWidgetHeader asks sectionState()
 * whenever a section is painted: a stored state wins, otherwise the table's selection and current
 * cell decide. The table's state is not cached here, so a change of the current cell or the
 * selection shows only once the header viewport is repainted.
 */
#include "QSpecialHeader.h"

#include "QSpecialTableWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableWidget>

// ---- QSpecialHeader ----------------------------------------------------------------

QSpecialHeader::QSpecialHeader(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QHeaderView(orientation, parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionClicked, this, &QSpecialHeader::clicked);
    connect(this, &QHeaderView::sectionPressed, this, &QSpecialHeader::pressed);
    connect(this, &QHeaderView::sectionResized, this, &QSpecialHeader::sizeChange);
    // One move gives two signals: indexChange() with the logical section, and moved() with just
    // the two visual positions.
    connect(this, &QHeaderView::sectionMoved, this, [this](int section, int from, int to) {
        emit indexChange(section, from, to);
        emit moved(from, to);
    });
}

QSpecialHeader::~QSpecialHeader() = default;

void QSpecialHeader::setLabel(int section, const QString& text)
{
    // An index outside 0 to count() - 1 is ignored, so the sections must exist before they are
    // labelled.
    if (section < 0 || section >= count())
        return;
    // A QTableWidget keeps its header texts in items, which it takes ownership of; under another
    // parent the text goes straight to the model.
    if (auto* table = qobject_cast<QTableWidget*>(parentWidget())) {
        if (orientation() == Qt::Horizontal)
            table->setHorizontalHeaderItem(section, new QTableWidgetItem(text));
        else
            table->setVerticalHeaderItem(section, new QTableWidgetItem(text));
    } else if (model()) {
        model()->setHeaderData(section, orientation(), text);
    }
}

QString QSpecialHeader::label(int section) const
{
    return model() ? model()->headerData(section, orientation()).toString() : QString();
}

void QSpecialHeader::setClickEnabled(bool on, int) { setSectionsClickable(on); }

void QSpecialHeader::setResizeEnabled(bool on, int section)
{
    const QHeaderView::ResizeMode mode = on ? QHeaderView::Interactive : QHeaderView::Fixed;
    if (section < 0)
        setSectionResizeMode(mode);
    else if (section < count())
        setSectionResizeMode(section, mode);
}

void QSpecialHeader::setUpdatesEnabled(bool on)
{
    QHeaderView::setUpdatesEnabled(on);
    // The sections are painted on the viewport, so its updates are switched together with the
    // header's own.
    viewport()->setUpdatesEnabled(on);
}

void QSpecialHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Found before the base handler runs, because that may emit sectionClicked, and a connected
    // slot could change the sections. Beyond the last section the index is -1 and nothing is
    // emitted.
    const int section = logicalIndexAt(event->position().toPoint());
    QHeaderView::mouseReleaseEvent(event);
    if (section >= 0)
        emit released(section);
}

// ---- QSpecialTableWidgetHeader --------------------------------------------------------

QSpecialTableWidgetHeader::QSpecialTableWidgetHeader(int numSections, QSpecialTableWidget* table, QWidget* parent,
                                                     const char* name, Qt::Orientation orientation)
    : QSpecialHeader(orientation, parent, name), m_table(table), m_states(numSections, -1)
{
    connect(this, &QHeaderView::sectionResized, this, &QSpecialTableWidgetHeader::sectionWidthChanged);
    connect(this, &QHeaderView::sectionMoved, this, &QSpecialTableWidgetHeader::indexChanged);
}

QSpecialTableWidgetHeader::~QSpecialTableWidgetHeader() = default;

void QSpecialTableWidgetHeader::setSectionState(int section, SectionState state)
{
    if (section < 0)
        return;
    // Growing fills the gap with -1: setting section 5 when three states exist makes six entries,
    // and sections 3 and 4 still follow the table.
    if (section >= m_states.size())
        m_states.resize(section + 1, -1);
    m_states[section] = state;
    viewport()->update();
}

QSpecialTableWidgetHeader::SectionState QSpecialTableWidgetHeader::sectionState(int section) const
{
    // Normal is 0 and so counts as a stored state: a section set to Normal stays plain even when
    // it is the current row.
    if (section >= 0 && section < m_states.size() && m_states.at(section) >= 0)
        return SectionState(m_states.at(section));
    if (!m_table)
        return Normal;
    const bool rows = orientation() == Qt::Vertical;
    // The selection is asked first, so a current row that is fully selected gives Selected, not
    // Bold.
    if (rows ? m_table->isRowSelected(section, true) : m_table->isColumnSelected(section, true))
        return Selected;
    if ((rows ? m_table->currentRow() : m_table->currentColumn()) == section)
        return Bold;
    return Normal;
}

void QSpecialTableWidgetHeader::setSectionStretchable(int section, bool on)
{
    if (section >= 0 && section < count())
        setSectionResizeMode(section, on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

bool QSpecialTableWidgetHeader::isSectionStretchable(int section) const
{
    return section >= 0 && section < count() && sectionResizeMode(section) == QHeaderView::Stretch;
}

void QSpecialTableWidgetHeader::doAutoScroll() {}

void QSpecialTableWidgetHeader::sectionWidthChanged(int section, int, int) { emit sectionSizeChanged(section); }

void QSpecialTableWidgetHeader::indexChanged(int, int, int) { viewport()->update(); }

void QSpecialTableWidgetHeader::updateStretches() { resizeSections(); }

void QSpecialTableWidgetHeader::updateWidgetStretches() { resizeSections(); }

void QSpecialTableWidgetHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QSpecialHeader::initStyleOptionForIndex(option, logicalIndex);
    if (sectionState(logicalIndex) == Selected)
        option->state |= QStyle::State_On | QStyle::State_Sunken;
}

void QSpecialTableWidgetHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // Bold and Selected sections both get the bold font; the save and restore around it keep the
    // font from spreading to the next section.
    if (sectionState(logicalIndex) != Normal) {
        QFont f = painter->font();
        f.setBold(true);
        painter->setFont(f);
    }
    QSpecialHeader::paintSection(painter, rect, logicalIndex);
    painter->restore();
}
