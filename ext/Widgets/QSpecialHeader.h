// The headers of QSpecialTableWidget, with the Qt 3 header interface.
//
// QSpecialHeader is a QHeaderView that also reports presses, releases,
// clicks, size and index changes under the Qt 3 signal names and takes
// labels per section. QSpecialTableWidgetHeader is the header of one
// QSpecialTableWidget: it draws the sections of the current row or column
// in bold and those of fully selected rows or columns as selected, and
// keeps per-section states and stretch flags.
#pragma once

#include <QHeaderView>
#include <QVector>

class QSpecialTableWidget;

class QSpecialHeader : public QHeaderView {
    Q_OBJECT
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(bool moving READ isMovingEnabled WRITE setMovingEnabled)
    Q_PROPERTY(bool stretching READ isStretchEnabled WRITE setStretchEnabled)
public:
    explicit QSpecialHeader(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    ~QSpecialHeader() override;

    void setLabel(int section, const QString& text);
    QString label(int section) const;
    // section -1: every section.
    void setClickEnabled(bool on, int section = -1);
    void setResizeEnabled(bool on, int section = -1);
    void setMovingEnabled(bool on) { setSectionsMovable(on); }
    bool isMovingEnabled() const { return sectionsMovable(); }
    void setStretchEnabled(bool on) { setStretchLastSection(on); }
    bool isStretchEnabled() const { return stretchLastSection(); }
    void setTracking(bool on) { m_tracking = on; }
    bool tracking() const { return m_tracking; }
    int sectionPos(int section) const { return sectionPosition(section); }
    int sectionAt(int pos) const { return logicalIndexAt(pos); }
    int mapToIndex(int section) const { return visualIndex(section); }
    int mapToSection(int index) const { return logicalIndex(index); }

public slots:
    void setUpdatesEnabled(bool on);

signals:
    void clicked(int section);
    void pressed(int section);
    void released(int section);
    void sizeChange(int section, int oldSize, int newSize);
    void indexChange(int section, int fromIndex, int toIndex);
    void moved(int fromIndex, int toIndex);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_tracking = false;
};

class QSpecialTableWidgetHeader : public QSpecialHeader {
    Q_OBJECT
public:
    enum SectionState { Normal, Bold, Selected };

    // The orientation is Qt 6's to fix at construction: the table makes its
    // left header vertical.
    QSpecialTableWidgetHeader(int numSections, QSpecialTableWidget* table, QWidget* parent = nullptr,
                              const char* name = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    ~QSpecialTableWidgetHeader() override;

    void setSectionState(int section, SectionState state);
    // The state set for the section, or what the table shows: Bold for the
    // current row (column), Selected for a fully selected one.
    SectionState sectionState(int section) const;
    void setSectionStretchable(int section, bool on);
    bool isSectionStretchable(int section) const;

public slots:
    void doAutoScroll();
    void sectionWidthChanged(int section, int oldSize, int newSize);
    void indexChanged(int section, int fromIndex, int toIndex);
    void updateStretches();
    void updateWidgetStretches();

signals:
    void sectionSizeChanged(int section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    QSpecialTableWidget* m_table;
    QVector<int> m_states;   // -1: follow the table
};
