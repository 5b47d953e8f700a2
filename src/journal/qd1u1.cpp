// The main window's build: its client area, the panels with their selectors and the journal
// grid bound to the data components.
#include "journal/qd1u1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include "data/journalfields.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/recordnavigator.h"
#include "ui/waitcursor.h"

TMainForm *MainForm = nullptr;

namespace {

QLabel *makeLabel(QWidget *parent, const QString &caption, int left, int top, const QFont &font)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel *makeRightLabel(QWidget *parent, const QString &caption, int left, int top, int width, int height)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(ArialPixels(13));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(left, top, width, height);
    return label;
}

// A pick-only selector: rows 16 pixels high, eight of them when dropped down.
DropDownList *makeSelector(QWidget *parent, int left, int top, int width)
{
    auto *box = new DropDownList(parent);
    box->setFont(ArialPixels(13));
    box->setGeometry(left, top, width, 24);
    box->setItemHeight(16);
    box->setDropDownRows(8);
    return box;
}

// The up-down button beside a selector: positions 0 to maxPosition, one per item.
UpDown *makeUpDown(QWidget *parent, int left, int maxPosition)
{
    auto *upDown = new UpDown(parent);
    upDown->setGeometry(left, 4, 16, 24);
    upDown->setRange(0, maxPosition);
    return upDown;
}

} // namespace

// The client area: the two panels across the top and the bottom, the grid between them once
// the start-up has made it fill that space.
class MainClientWidget : public QWidget
{
public:
    explicit MainClientWidget(TMainForm *form) : QWidget(form), m_form(form) {}

protected:
    void resizeEvent(QResizeEvent *) override { m_form->layoutClient(); }

private:
    TMainForm *m_form;
};

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quorvadin"));
    setObjectName(QStringLiteral("MainForm"));
    QFont formFont = QApplication::font();
    formFont.setPixelSize(11);
    setFont(formFont);

    m_client = new MainClientWidget(this);
    setCentralWidget(m_client);
    buildMenu();
    buildPanels();
    setupData();
    // Outer size 780 x 560 with the usual frame: a client of 772 x 533 below the title bar.
    resize(772, 533);
    layoutClient();
}

TMainForm::~TMainForm()
{
    // Grids and navigators, here and in the dialogs owned by this window, hold links on the
    // data sources declared in this class: they go before the data components do.
    const QList<QWidget *> kids = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(kids);
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::buildPanels()
{
    // The grid is made first, so that it leads the window's focus chain.
    DBGrid1 = new DataGrid(m_client);
    DBGrid1->setGeometry(0, 96, 772, 369);

    Panel1 = new QFrame(m_client);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);

    Label1 = makeLabel(Panel1, QStringLiteral("Konto:"), 8, 8, ArialPixels(13));
    ComboBox1 = makeSelector(Panel1, 48, 4, 137);
    ComboBox1->setDropDownRows(15);
    Label2 = makeLabel(Panel1, QStringLiteral("Zahlungsdatum:"), 200, 8, ArialPixels(13));
    Label2->resize(92, 16);
    Label4 = makeRightLabel(Panel1, QStringLiteral("Jahr"), 296, 8, 25, 13);
    ComboBox2 = makeSelector(Panel1, 328, 4, 65);
    UpDown1 = makeUpDown(Panel1, 392, 19);
    Label5 = makeRightLabel(Panel1, QStringLiteral("Monat"), 416, 8, 41, 13);
    ComboBox3 = makeSelector(Panel1, 464, 4, 89);
    UpDown2 = makeUpDown(Panel1, 553, 11);
    Label6 = makeRightLabel(Panel1, QStringLiteral("Quartal"), 576, 8, 42, 13);
    ComboBox4 = makeSelector(Panel1, 624, 4, 33);
    UpDown3 = makeUpDown(Panel1, 656, 3);
    Label8 = makeLabel(Panel1, QString(), 688, 4, ArialPixels(11));
    Label9 = makeLabel(Panel1, QString(), 688, 16, ArialPixels(11));
    Label8->setFixedHeight(14);
    Label9->setFixedHeight(14);

    // Only the user's pick raises a change; items set from code raise nothing.
    auto bindChange = [this](QComboBox *box, void (TMainForm::*handler)()) {
        ConnectGuarded(box, &QComboBox::activated, this, handler);
    };
    bindChange(ComboBox1, &TMainForm::ComboBox1Change);
    bindChange(ComboBox2, &TMainForm::ComboBox2Change);
    bindChange(ComboBox3, &TMainForm::ComboBox3Change);
    bindChange(ComboBox4, &TMainForm::ComboBox4Change);
    UpDown1->onClick = [this](UpDownButton b) { UpDown1Click(b); };
    UpDown2->onClick = [this](UpDownButton b) { UpDown2Click(b); };
    UpDown3->onClick = [this](UpDownButton b) { UpDown3Click(b); };

    Panel2 = new QFrame(m_client);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);

    DBNavigator1 = new RecordNavigator(Panel2);
    DBNavigator1->setGeometry(32, 8, 228, 25);

    // Tab order: the grid first, then the panel's selectors.
    QWidget::setTabOrder(DBGrid1, ComboBox1);
    QWidget::setTabOrder(ComboBox1, ComboBox2);
    QWidget::setTabOrder(ComboBox2, ComboBox3);
    QWidget::setTabOrder(ComboBox3, UpDown1);
    QWidget::setTabOrder(UpDown1, UpDown2);
    QWidget::setTabOrder(UpDown2, ComboBox4);
    QWidget::setTabOrder(ComboBox4, UpDown3);
}

void TMainForm::setupData()
{
    for (Table *table : {&KTStammdaten1, &KTRechnungen1, &KTArt1, &KTArt2, &KTMon1})
        table->setDatabase(&qdDb1);
    // Every wait for another program's lock, by any window on this connection, shows.
    qdDb1.setBusyWaitHook(ShowWaitCursorUntilIdle);
    KTStammdaten1.setTableName(QStringLiteral("Stammdaten"));
    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    KTArt1.setTableName(QStringLiteral("Art"));
    KTArt2.setTableName(QStringLiteral("Art"));
    KTMon1.setTableName(QStringLiteral("Mon"));

    AddJournalFields(KTRechnungen1);
    KTRechnungen1.addLookupField(QStringLiteral("LU_ArtRechnung"), &KTArt2, QStringLiteral("ArtRechnung"),
                                 QStringLiteral("ID"), QStringLiteral("Art"), 50);

    KTRechnungen1.beforeInsert = [this](Table &t) { KTRechnungen1BeforeInsert(t); };
    KTRechnungen1.afterInsert = [this](Table &t) { KTRechnungen1AfterInsert(t); };
    KTRechnungen1.beforePost = [this](Table &t) { KTRechnungen1BeforePost(t); };
    KTArt1.beforeDelete = [this](Table &t) { KTArt1BeforeDelete(t); };

    DSRechnungen1.setDataSet(&KTRechnungen1);
    DSart1.setDataSet(&KTArt1);

    DBGrid1->setFont(ArialPixels(11));
    DBGrid1->setTitleFont(ArialPixels(11));
    DBGrid1->setOptions(GridOption::Editing | GridOption::Titles | GridOption::Indicator | GridOption::ColLines
                        | GridOption::RowLines | GridOption::Tabs | GridOption::ConfirmDelete
                        | GridOption::CancelOnExit);
    // In the order of JournalGrid's names, which the grid's indexes follow.
    DBGrid1->addColumn(QStringLiteral("ID"), QString(), -1, false);
    DBGrid1->addColumn(QStringLiteral("Fima"), QStringLiteral("Fima"), 348);
    DBGrid1->addColumn(QStringLiteral("LU_ArtRechnung"), QStringLiteral("Konto"), 121);
    DBGrid1->addColumn(QStringLiteral("ArtRechnung"), QString(), -1, false);
    DBGrid1->addColumn(QStringLiteral("Rechnungsdatum"), QStringLiteral("Rechnungsdatum"));
    DBGrid1->addColumn(QStringLiteral("Zahlungseingang"), QStringLiteral("Zahlungsdatum"));
    DBGrid1->addColumn(QStringLiteral("Rechnungsbetrag Netto"), QStringLiteral("Betrag netto"), 72);
    DBGrid1->addColumn(QStringLiteral("bar"), QString(), -1, false);
    DBGrid1->addColumn(QStringLiteral("netto"), QStringLiteral("netto"), 27);
    DBGrid1->setDataSource(&DSRechnungen1);
    DBGrid1->onDrawColumnCell = [this](QPainter &p, const QRect &r, int row, int dataCol, const GridColumn &column,
                                       GridDrawState) { DBGrid1DrawColumnCell(p, r, row, dataCol, column); };
    DBGrid1->onColEnter = [this] { DBGrid1ColEnter(); };
    DBGrid1->onColExit = [this] { DBGrid1ColExit(); };
    DBGrid1->onCellClick = [this](int) { DBGrid1CellClick(); };
    DBGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) { DBGrid1KeyDown(key, mods); };

    DBNavigator1->setDataSource(&DSRechnungen1);
    DBNavigator1->setEnabled(false);
}

void TMainForm::layoutClient()
{
    const int w = m_client->width();
    const int h = m_client->height();
    Panel1->setGeometry(0, 0, w, 33);
    Panel2->setGeometry(0, h - 41, w, 41);
    if (m_gridFills)
        DBGrid1->setGeometry(0, 33, w, std::max(0, h - 33 - 41));
}
