// The data grid: rows of a table through a data source, edited in place cell by cell.
#pragma once

#include <QAbstractScrollArea>
#include <QFlags>
#include <QFont>
#include <QPointer>
#include <functional>
#include <vector>

#include "data/datasource.h"
#include "ui/gridgeometry.h"
#include "ui/guard.h"

class DropDownList;
class Field;
class QFontMetrics;
class QLineEdit;
class QPainter;

enum class GridOption : quint16 {
    Editing = 0x0001,             // cells can be edited in place
    AlwaysShowEditor = 0x0002,    // accepted for the record; the editor opens on demand
    Titles = 0x0004,              // a title row above the data
    Indicator = 0x0008,           // the row indicator column on the left
    ColumnResize = 0x0010,        // column widths can be dragged in the title row
    ColLines = 0x0020,
    RowLines = 0x0040,
    Tabs = 0x0080,                // Tab and Shift+Tab move between columns
    RowSelect = 0x0100,           // accepted for the record
    AlwaysShowSelection = 0x0200, // the current cell stays highlighted without the focus
    ConfirmDelete = 0x0400,       // Ctrl+Del asks first
    CancelOnExit = 0x0800,        // an unchanged new row is dropped when the grid loses the focus
    MultiSelect = 0x1000,         // accepted for the record
};
Q_DECLARE_FLAGS(GridOptions, GridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

// The options a grid starts with.
GridOptions DefaultGridOptions();

enum class GridDrawFlag { Selected = 0x1, Focused = 0x2, Fixed = 0x4 };
Q_DECLARE_FLAGS(GridDrawState, GridDrawFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawState)

struct GridColumn
{
    QString fieldName;
    QString title;
    int width = -1;       // pixels; -1 takes the default for the field
    bool visible = true;
    int dropDownRows = 7; // rows a lookup column's list shows when dropped down
    Field *field = nullptr; // resolved while the table is open
};

// What a cell of the given width shows of a value's text. A text is cut at the cell's edge, but
// a figure (a number or a date) that does not fit shows as a row of "#": a cut figure would read
// as a plausible smaller one.
QString FitCellText(const QString &text, bool figure, const QFontMetrics &metrics, int width);

class DataGrid : public QAbstractScrollArea, public DataLink
{
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    GridOptions options() const { return m_options; }
    void setOptions(GridOptions options);

    // Columns by field name. Hidden columns keep their index, so indexes count them too.
    int addColumn(const QString &fieldName, const QString &title = QString(), int width = -1,
                  bool visible = true);
    int columnCount() const { return int(m_columns.size()); }
    const GridColumn &column(int index) const { return m_columns[size_t(index)]; }
    void setColumnWidth(int index, int width);
    int columnWidth(int index) const;   // the effective width, default resolved
    void setColumnVisible(int index, bool visible);
    void setColumnDropDownRows(int index, int rows);

    void setTitleFont(const QFont &font);
    QFont titleFont() const { return m_titleFont; }

    // The current column (an index into the column list) and its field, nullptr while the table
    // is closed or the column has no field.
    int selectedIndex() const { return m_col; }
    void setSelectedIndex(int index);
    Field *selectedField() const;

    // The text a data cell shows at its column's present width.
    QString cellText(int row, int column) const;

    // The cell editor, when one is open (a QLineEdit, or a DropDownList for a lookup column).
    QWidget *editor() const;
    bool editorShown() const { return editor() != nullptr; }

    // Geometry in viewport coordinates, for painting hooks and tests. Empty when not shown.
    QRect cellRect(int row, int column) const;
    QRect titleRect(int column) const;
    int rowHeight() const;
    int visibleRowCount() const;
    int topRow() const { return m_topRow; }

    // Events. onDrawColumnCell runs after the grid drew a data cell itself, with the cell's row
    // in the table and its column, and the painter's brush set to the cell's background. onColExit runs while the old column is still current,
    // onColEnter once the new one is. onCellClick runs when the left button is released over a
    // data cell (the press has already made it current). onKeyDown runs before the grid's own
    // key handling; setting the key to 0 skips that handling.
    std::function<void(QPainter &, const QRect &, int row, int dataCol, const GridColumn &, GridDrawState)>
        onDrawColumnCell;
    std::function<void()> onColEnter;
    std::function<void()> onColExit;
    std::function<void(int column)> onCellClick;
    std::function<void(int &key, Qt::KeyboardModifiers)> onKeyDown;

    // DataLink
    void activeChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled() override;
    void recordChanged(Field *field) override;
    void stateChanged() override;
    void updateData() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    Table *activeTable() const;
    GridGeometry gridGeometry() const;
    void resolveFields();
    int defaultWidth(const GridColumn &column) const;
    int titleHeight() const;
    int indicatorWidth() const;
    int lineWidth() const;
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;
    int nextVisibleColumn(int from, int step) const;
    bool hitTest(const QPoint &pos, int *row, int *column, bool *title) const;
    int resizeHandleAt(const QPoint &pos) const;
    bool gridHasFocus() const;

    void paintTitles(QPainter &p);
    void paintIndicator(QPainter &p);
    void paintCells(QPainter &p);
    void paintIndicatorGlyph(QPainter &p, const QRect &rect);

    bool routesToGrid(const QKeyEvent *event) const;
    void handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    void moveColumn(int column);
    void moveToRow(int row);
    void nextRow();
    void priorRow();
    void tab(bool forward);
    void leaveByKeyboard(bool forward);
    void insertRow();
    void deleteRow();
    void cancelOrReset();

    bool canEditCurrent() const;
    bool isLookupColumn() const;
    void showEditor(const QString &initialText, bool replace);
    void hideEditor();
    void commitEditor();
    void resetEditor();
    void placeEditor();
    void editorTextEdited();
    void lookupActivated(int index);
    void leaveGrid();
    void ensureCurrentVisible();
    void updateScrollBars();

    GridOptions m_options;
    std::vector<GridColumn> m_columns;
    QFont m_titleFont;
    int m_col = -1;
    int m_topRow = 0;
    int m_hOffset = 0;
    QPointer<QLineEdit> m_lineEdit;
    QPointer<DropDownList> m_combo;
    bool m_editorModified = false;
    bool m_committing = false;
    bool m_forwarding = false; // a key passed on to the open editor
    bool m_routing = false;
    PaintErrors m_paintErrors{this};
    int m_pressRow = -1;
    int m_resizeColumn = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
};
