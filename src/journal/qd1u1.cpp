#include "journal/qd1u1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "base/convert.h"
#include "base/exceptions.h"
#include "base/fieldtext.h"
#include "base/formatsettings.h"
#include "data/journalfields.h"
#include "journal/qd1u10.h"
#include "journal/qd1u11.h"
#include "masterdata/qd1u2.h"
#include "masterdata/qd1u3.h"
#include "masterdata/qd1u6.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "settings/inifile.h"
#include "ui/checkboxcell.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/recordnavigator.h"

TMainForm *MainForm = nullptr;

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

const QColor kBlue(0, 0, 255);

// The company data: each column of the table "Stammdaten" and where it is held while the
// program runs, for reading at the start and writing back from the dialog.
struct CompanyField
{
    const char *name;
    QString TFirmendaten::*member;
};

const CompanyField kCompanyFields[] = {
    {"Firmenname", &TFirmendaten::Firmenname},
    {"Branche", &TFirmendaten::Branche},
    {"Strasse", &TFirmendaten::Strasse},
    {"Hausnummer", &TFirmendaten::Hausnummer},
    {"PLZ", &TFirmendaten::PLZ},
    {"Ort", &TFirmendaten::Ort},
    {"Finanzamt", &TFirmendaten::Finanzamt},
    {"Steuernummer", &TFirmendaten::Steuernummer},
    {"Rechtsform", &TFirmendaten::Rechtsform},
    {"Betriebsgegenstand", &TFirmendaten::Betriebsgegenstand},
    {"Gewinnermittlung", &TFirmendaten::Gewinnermittlung},
};

void setSelectorColor(QComboBox *selector, const QColor &color)
{
    QPalette palette = selector->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    selector->setPalette(palette);
}

QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::WindowText);
}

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

} // namespace

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void SetProgramFolderForTesting(const QString &folder)
{
    programFolderOverride() = folder;
}

QColor SelectorColor(const QComboBox *selector)
{
    return selector->palette().color(QPalette::Text);
}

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

void TMainForm::buildMenu()
{
    QMenuBar *bar = menuBar();
    auto guarded = [this](QAction *action, void (TMainForm::*handler)()) {
        ConnectGuarded(action, &QAction::triggered, this, handler);
    };

    Datei1 = bar->addMenu(QStringLiteral("&Datei"));
    Sichern1 = Datei1->addAction(QStringLiteral("&Sichern..."));
    Sichern1->setVisible(false);
    N2 = Datei1->addSeparator();
    N2->setVisible(false);
    Beenden1 = Datei1->addAction(QStringLiteral("&Beenden"));
    guarded(Beenden1, &TMainForm::Beenden1Click);

    Bearbeiten1 = bar->addMenu(QStringLiteral("&Bearbeiten"));
    Konten1 = Bearbeiten1->addAction(QStringLiteral("&Konten..."));
    Stammdaten1 = Bearbeiten1->addAction(QStringLiteral("&Firmendaten..."));
    Einstellungen1 = Bearbeiten1->addAction(QStringLiteral("&Einstellungen..."));
    guarded(Konten1, &TMainForm::Konten1Click);
    guarded(Stammdaten1, &TMainForm::Stammdaten1Click);
    guarded(Einstellungen1, &TMainForm::Einstellungen1Click);

    Ansicht1 = bar->addMenu(QStringLiteral("Dr&ucken"));
    Rechnugen1 = Ansicht1->addAction(QStringLiteral("&Buchungsliste"));
    EARechnung1 = Ansicht1->addAction(QStringLiteral("&E/A-Rechnung"));
    Vorsteuer1 = Ansicht1->addMenu(QStringLiteral("&Vorsteuer"));
    ConnectGuarded(Vorsteuer1, &QMenu::aboutToShow, this, &TMainForm::Vorsteuer1Click);
    Monat1 = Vorsteuer1->addAction(QStringLiteral("&Monat"));
    Quartal1 = Vorsteuer1->addAction(QStringLiteral("&Quartal"));
    Jahr1 = Vorsteuer1->addAction(QStringLiteral("&Jahr"));
    Deckblatt1 = Ansicht1->addAction(QStringLiteral("&Deckblatt Jahreabschluss"));
    guarded(Rechnugen1, &TMainForm::Rechnugen1Click);
    guarded(EARechnung1, &TMainForm::EARechnung1Click);
    guarded(Monat1, &TMainForm::Monat1Click);
    guarded(Quartal1, &TMainForm::Quartal1Click);
    guarded(Jahr1, &TMainForm::Jahr1Click);
    guarded(Deckblatt1, &TMainForm::Deckblatt1Click);

    Hilfe1 = bar->addMenu(QStringLiteral("&Hilfe"));
    Inhalt1 = Hilfe1->addAction(QStringLiteral("&Inhalt"));
    Inhalt1->setVisible(false);
    N3 = Hilfe1->addSeparator();
    N3->setVisible(false);
    Info1 = Hilfe1->addAction(QStringLiteral("Inf&o"));
    guarded(Info1, &TMainForm::Info1Click);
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
    UpDown1 = new UpDown(Panel1);
    UpDown1->setGeometry(392, 4, 16, 24);
    UpDown1->setRange(0, 19);
    Label5 = makeRightLabel(Panel1, QStringLiteral("Monat"), 416, 8, 41, 13);
    ComboBox3 = makeSelector(Panel1, 464, 4, 89);
    UpDown2 = new UpDown(Panel1);
    UpDown2->setGeometry(553, 4, 16, 24);
    UpDown2->setRange(0, 11);
    Label6 = makeRightLabel(Panel1, QStringLiteral("Quartal"), 576, 8, 42, 13);
    ComboBox4 = makeSelector(Panel1, 624, 4, 33);
    UpDown3 = new UpDown(Panel1);
    UpDown3->setGeometry(656, 4, 16, 24);
    UpDown3->setRange(0, 3);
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

void ShowWaitCursorUntilIdle()
{
    // The wait blocks the event loop, so the cursor goes up at once (sent to the display before
    // the wait starts) and comes down as soon as the loop runs again: when the statement is done.
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::sync();
    QTimer::singleShot(0, qApp, [] {
        QApplication::restoreOverrideCursor();
        shown = false;
    });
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
    DBGrid1->onDrawColumnCell = [this](QPainter &p, const QRect &r, int dataCol, const GridColumn &column,
                                       GridDrawState) { DBGrid1DrawColumnCell(p, r, dataCol, column); };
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

// ---------------------------------------------------------------------------------------------
// Start-up, settings and shutdown

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The keyboard starts in the journal, whatever the start-up below makes of it.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    RunGuarded([this] { FormShow(); });
}

void TMainForm::FormShow()
{
    ProgDir = ProgramFolder();
    LoadSettings();
    WriteSettings();
}

void TMainForm::LoadSettings()
{
    // A row still being edited is settled first, so the reload never throws away a booking
    // or an account; an edit that cannot be stored stops the reload here.
    PostPendingEdits();

    {
        IniFile ini(ProgDir + QStringLiteral("qd1.ini"));
        DbPathName = ini.readString(QStringLiteral("sys"), QStringLiteral("dbpathname"), QStringLiteral("qd1.mdb"));
        KontoLookupLen = ini.readInteger(QStringLiteral("sys"), QStringLiteral("kontolookuplen"), 15);
        UstSatz = ini.readInteger(QStringLiteral("sys"), QStringLiteral("ustsatz"), 20);
        UstRate = float(UstSatz) / 100.0f;
    }
    EinnahmenKontoID = IncomeAccountKey;

    if (qdDb1.connected())
        qdDb1.close();
    const bool hasFolder = DbPathName.contains(QLatin1Char('\\')) || DbPathName.contains(QLatin1Char(':'))
        || DbPathName.contains(QLatin1Char('/'));
    qdDb1.setProgramFolder(ProgDir);
    qdDb1.setDatabaseName(hasFolder ? DbPathName : ProgDir + DbPathName);
    qdDb1.open();

    KTStammdaten1.open();
    for (const CompanyField &field : kCompanyFields)
        Firmendaten.*field.member = KTStammdaten1.fieldByName(QLatin1String(field.name))->asString();
    m_storedCompany = Firmendaten;
    KTStammdaten1.close();

    LoadKonten();

    // The period: the current calendar month.
    SessionDate = Today();
    int y, m, d;
    DecodeDate(SessionDate, y, m, d);
    PeriodFrom = EncodeDate(y, m, 1);
    PeriodTo = LastDayOfMonth(quint16(y), quint16(m - 1));
    ComboBox2->clear();
    for (int year = y - 9; year <= y + 10; ++year)
        ComboBox2->addItem(QString::number(year));
    ComboBox2->setCurrentIndex(9);
    UpDown1->setPosition(9);
    ComboBox3->clear();
    for (int month = 1; month <= 12; ++month)
        ComboBox3->addItem(LongMonthName(month));
    ComboBox3->setCurrentIndex(m - 1);
    UpDown2->setPosition(m - 1);
    ComboBox4->clear();
    for (int q = 1; q <= 4; ++q)
        ComboBox4->addItem(QString::number(q));
    const int q = QuarterOfDate(SessionDate);
    ComboBox4->setCurrentIndex(q);
    UpDown3->setPosition(q);
    ShowPeriod(PeriodMode::Month);

    m_gridFills = true;
    layoutClient();

    KTArt2.open();
    // The journal opens under the shown period's condition, so the open reads that period's
    // rows only and never the whole table: the same rows as opening it whole and filtering it.
    KTRechnungen1.applyFilter(JournalFilterText(KontoIndex, KontenListe, PeriodFrom, PeriodTo));
    KTRechnungen1.open();
    showJournalFilter();
}

void TMainForm::PostPendingEdits()
{
    if (KTArt1.editing())
        KTArt1.post();
    if (KTRechnungen1.editing())
        KTRechnungen1.post();
}

void TMainForm::WriteSettings()
{
    const QString path = ProgDir + QStringLiteral("qd1.ini");
    // Only a file is the settings file; a folder of that name counts as none.
    if (!QFileInfo(path).isFile())
        return;
    IniFile ini(path);
    // The three keys in one replacement of the file, so a kill never leaves it half written.
    ini.writeValues(QStringLiteral("sys"), {{QStringLiteral("dbpathname"), DbPathName},
                                           {QStringLiteral("kontolookuplen"), QString::number(KontoLookupLen)},
                                           {QStringLiteral("ustsatz"), QString::number(UstSatz)}});
}

void TMainForm::CloseData()
{
    // A settings file that cannot be written must not keep the bookings from being saved: the
    // message is shown and the shutdown goes on.
    RunGuarded([this] { WriteSettings(); });
    if (KTArt1.editing())
        KTArt1.post();
    KTArt1.close();
    if (KTRechnungen1.editing())
        KTRechnungen1.post();
    KTRechnungen1.close();
    qdDb1.close();
    ++m_closeDataRuns;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A pending edit that cannot be stored keeps the window open, so nothing is lost.
    if (!RunGuarded([this] { CloseData(); })) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

void TMainForm::Beenden1Click()
{
    close();
}

bool TMainForm::EndRequested()
{
    // The shutdown may show a message and wait for the user; a second request meanwhile must not
    // start a second shutdown inside the first.
    if (m_endRequested)
        return false;
    m_endRequested = true;
    RunGuarded([this] { Beenden1Click(); });
    m_endRequested = false;
    return !isVisible();
}

// ---------------------------------------------------------------------------------------------
// Period selection

void TMainForm::ShowPeriod(PeriodMode mode)
{
    m_periodMode = mode;
    const int ys = YearOf(SessionDate);
    int yt, mt, dt;
    DecodeDate(PeriodTo, yt, mt, dt);
    ComboBox2->setCurrentIndex(yt - ys + 9);
    UpDown1->setPosition(ComboBox2->currentIndex());
    ComboBox3->setCurrentIndex(mt - 1);
    UpDown2->setPosition(ComboBox3->currentIndex());
    ComboBox4->setCurrentIndex(QuarterOfDate(PeriodTo));
    UpDown3->setPosition(ComboBox4->currentIndex());
    Label8->setText(QStringLiteral("von ") + DateToStr(PeriodFrom));
    Label8->adjustSize();
    Label9->setText(QStringLiteral("bis ") + DateToStr(PeriodTo));
    Label9->adjustSize();

    const QColor text = windowTextColor();
    setSelectorColor(ComboBox2, kBlue);
    setSelectorColor(ComboBox3, mode == PeriodMode::Month ? kBlue : text);
    setSelectorColor(ComboBox4, mode == PeriodMode::Quarter ? kBlue : text);
}

void TMainForm::ComboBox2Change()
{
    const int y = StrToInt(ComboBox2->currentText());
    showNewPeriod(EncodeDate(y, 1, 1), EncodeDate(y + 1, 1, 1) - 1, PeriodMode::Year,
                  [this] { UpDown1->setPosition(ComboBox2->currentIndex()); });
}

void TMainForm::ComboBox3Change()
{
    const int m0 = ComboBox3->currentIndex();
    const TDateTime from = EncodeDate(YearOf(PeriodFrom), m0 + 1, 1);
    const TDateTime to = LastDayOfMonth(quint16(YearOf(PeriodTo)), quint16(m0));
    showNewPeriod(from, to, PeriodMode::Month, [this, m0] { UpDown2->setPosition(m0); });
}

void TMainForm::ComboBox4Change()
{
    const int q0 = ComboBox4->currentIndex();
    TDateTime from, to;
    QuarterRange(from, to, quint16(YearOf(PeriodTo)), q0);
    showNewPeriod(from, to, PeriodMode::Quarter, [this, q0] { UpDown3->setPosition(q0); });
}

void TMainForm::showNewPeriod(TDateTime from, TDateTime to, PeriodMode mode, const std::function<void()> &stepUpDown)
{
    const TDateTime shownFrom = PeriodFrom, shownTo = PeriodTo;
    const PeriodMode shownMode = m_periodMode;
    PeriodFrom = from;
    PeriodTo = to;
    stepUpDown();
    ShowPeriod(mode);
    try {
        ApplyJournalFilter();
    } catch (...) {
        // The journal still shows the rows of the period before (a lock of another program kept
        // it from reading the new one): the selectors and labels say so again.
        PeriodFrom = shownFrom;
        PeriodTo = shownTo;
        ShowPeriod(shownMode);
        throw;
    }
}

void TMainForm::stepSelector(QComboBox *selector, UpDownButton button, void (TMainForm::*change)())
{
    const int index = selector->currentIndex();
    if (button == UpDownButton::Up) {
        if (index < selector->count() - 1)
            selector->setCurrentIndex(index + 1);
    } else if (index > 0) {
        selector->setCurrentIndex(index - 1);
    }
    (this->*change)();
    selector->setFocus(Qt::OtherFocusReason);
}

void TMainForm::UpDown1Click(UpDownButton button)
{
    stepSelector(ComboBox2, button, &TMainForm::ComboBox2Change);
}

void TMainForm::UpDown2Click(UpDownButton button)
{
    stepSelector(ComboBox3, button, &TMainForm::ComboBox3Change);
}

void TMainForm::UpDown3Click(UpDownButton button)
{
    stepSelector(ComboBox4, button, &TMainForm::ComboBox4Change);
}

// ---------------------------------------------------------------------------------------------
// Accounts and journal filter

void TMainForm::LoadKonten()
{
    if (!KTArt1.active())
        KTArt1.open();
    KTArt1.first();
    KontenListe.clear();
    while (!KTArt1.eof()) {
        TKontoEintrag entry;
        entry.ID = KTArt1.fieldByName(QStringLiteral("ID"))->asInteger();
        // A name written by another program may hold line breaks or be longer than the field:
        // the selector and the list's title show it on one line, cut by whole characters.
        entry.Art = LeftWholeCharacters(OneLineText(KTArt1.fieldByName(QStringLiteral("Art"))->asString()), 50);
        KontenListe.push_back(entry);
        KTArt1.next();
    }
    KTArt1.first();
    KontenCount = qint32(KontenListe.size());

    ComboBox1->clear();
    ComboBox1->setDropDownRows(KontoLookupLen);
    // The journal's account lookup offers the same list, so it opens as many rows.
    DBGrid1->setColumnDropDownRows(2, KontoLookupLen);
    ComboBox1->addItem(QStringLiteral("*"));
    for (const TKontoEintrag &entry : KontenListe)
        ComboBox1->addItem(entry.Art);
    ComboBox1->setCurrentIndex(0);
    KontoIndex = 0;
}

void TMainForm::ComboBox1Change()
{
    const qint32 shown = KontoIndex;
    KontoIndex = ComboBox1->currentIndex();
    try {
        ApplyJournalFilter();
    } catch (...) {
        // The journal still shows the account before: so does the selector.
        KontoIndex = shown;
        ComboBox1->setCurrentIndex(shown);
        throw;
    }
}

void TMainForm::ApplyJournalFilter()
{
    // Off, new text, on: one re-read of the journal under the new condition.
    KTRechnungen1.applyFilter(JournalFilterText(KontoIndex, KontenListe, PeriodFrom, PeriodTo));
    showJournalFilter();
}

void TMainForm::showJournalFilter()
{
    DBNavigator1->setEnabled(ComboBox1->currentIndex() != 0);
    DBGrid1->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Journal grid and booking rules

void TMainForm::DBGrid1DrawColumnCell(QPainter &painter, const QRect &rect, int dataCol, const GridColumn &column)
{
    if (dataCol != 8 || !DBGrid1->selectedField())
        return;
    painter.fillRect(rect, painter.brush());
    const QRect box = rect.adjusted(2, 2, -2, -2);
    // The cell's own row: the one whose cell rectangle is being drawn. Rows stand at one pitch
    // from the top row, so the row follows from the rectangle's top; a search down the rows
    // would measure every cell above it for each cell drawn.
    bool checked = false;
    if (Field *field = column.field) {
        Table *table = field->dataSet();
        const int top = DBGrid1->topRow();
        const QRect first = DBGrid1->cellRect(top, dataCol);
        const QRect second = DBGrid1->cellRect(top + 1, dataCol);
        const int pitch = second.isNull() ? 0 : second.top() - first.top();
        int row = -1;
        if (first == rect)
            row = top;
        else if (pitch > 0 && rect.top() > first.top() && (rect.top() - first.top()) % pitch == 0)
            row = top + (rect.top() - first.top()) / pitch;
        if (row >= 0 && row < table->recordCount() && DBGrid1->cellRect(row, dataCol) == rect)
            checked = row == table->recNo() ? field->asBoolean() : table->valueAt(row, field->index()).toBool();
    }
    DrawCheckBoxCell(painter, box, checked, DBGrid1);
}

void TMainForm::DBGrid1ColEnter()
{
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean) {
        SavedGridOptions = DBGrid1->options();
        DBGrid1->setOptions(SavedGridOptions & ~GridOptions(GridOption::Editing));
    }
}

void TMainForm::DBGrid1ColExit()
{
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean)
        DBGrid1->setOptions(SavedGridOptions);
}

void TMainForm::DBGrid1CellClick()
{
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean)
        ToggleBooleanCell();
}

void TMainForm::DBGrid1KeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    Field *field = DBGrid1->selectedField();
    if (field && field->dataType() == FieldType::Boolean)
        ToggleBooleanCell();
}

void TMainForm::ToggleBooleanCell()
{
    Field *field = DBGrid1->selectedField();
    if (!field)
        return;
    Table *table = field->dataSet();
    table->edit();
    // edit() on an empty journal inserts; the field object stays the same.
    field->setAsBoolean(!field->asBoolean());
    table->post();
}

void TMainForm::KTRechnungen1BeforeInsert(Table &)
{
    if (ComboBox1->currentIndex() == 0) {
        KTRechnungen1.cancel();
        ErrorForm1->ErrorIndex = 4;
        ErrorForm1->exec();
        Abort();
    }
}

void TMainForm::KTRechnungen1AfterInsert(Table &dataSet)
{
    dataSet.fieldByName(QStringLiteral("ArtRechnung"))
        ->setAsInteger(KontenListe.at(size_t(ComboBox1->currentIndex() - 1)).ID);
    dataSet.fieldByName(QStringLiteral("Zahlungseingang"))->setAsDateTime(SessionDate);
    dataSet.fieldByName(QStringLiteral("Rechnungsdatum"))->setAsDateTime(SessionDate);
}

void TMainForm::KTRechnungen1BeforePost(Table &)
{
    // Bookings are stored as typed: empty texts, empty amounts and dates outside the period
    // shown are all accepted.
}

void TMainForm::KTArt1BeforeDelete(Table &dataSet)
{
    if (dataSet.fieldByName(QStringLiteral("id"))->asInteger() == 1) {
        ErrorForm1->ErrorIndex = 3;
        ErrorForm1->exec();
        Abort();
    }
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void TMainForm::Konten1Click()
{
    KontoForm->exec();
    // The accounts table is settled and read again first (a changed row posted, an unchanged
    // new one dropped), so that the lookup below already sees a rename still pending in the
    // dialog, and a new account stands in key order like every other.
    if (KTArt1.active())
        KTArt1.refresh();
    KTArt2.refresh();
    LoadKonten();
    ApplyJournalFilter();
}

void TMainForm::Stammdaten1Click()
{
    const TFirmendaten before = Firmendaten;
    StammdatenForm->exec();
    KTStammdaten1.open();
    try {
        writeCompanyRecord(before);
    } catch (...) {
        KTStammdaten1.close();
        throw;
    }
    KTStammdaten1.close();
}

void TMainForm::writeCompanyRecord(const TFirmendaten &before)
{
    KTStammdaten1.first();
    if (KTStammdaten1.isEmpty()) {
        // The first write lays the record from the values in memory, after OK and Cancel alike.
        KTStammdaten1.edit();
        for (const CompanyField &field : kCompanyFields)
            KTStammdaten1.fieldByName(QLatin1String(field.name))->setAsString(Firmendaten.*field.member);
        KTStammdaten1.post();
        for (const CompanyField &field : kCompanyFields)
            m_storedCompany.*field.member = KTStammdaten1.fieldByName(QLatin1String(field.name))->asString();
        return;
    }

    // Only the fields changed in the dialog are written, and only while the store still holds
    // what this program last read or wrote there, as a post of the journal: another program's
    // change is never put back unseen. A field only the other program changed is taken from it.
    std::vector<const CompanyField *> changedHere;
    bool conflict = false;
    for (const CompanyField &field : kCompanyFields) {
        const QString stored = KTStammdaten1.fieldByName(QLatin1String(field.name))->asString();
        const bool here = Firmendaten.*field.member != before.*field.member;
        const bool elsewhere = stored != m_storedCompany.*field.member;
        if (here)
            changedHere.push_back(&field);
        if (elsewhere) {
            conflict = conflict || here;
            Firmendaten.*field.member = stored;
            m_storedCompany.*field.member = stored;
        }
    }
    if (conflict) {
        // Nothing is written; the fields the other program changed show its values from now on.
        for (const CompanyField *field : changedHere)
            Firmendaten.*field->member = m_storedCompany.*field->member;
        throw EDatabaseError(ChangedSinceReadMessage(KTStammdaten1.tableName()));
    }
    if (changedHere.empty())
        return;
    KTStammdaten1.edit();
    for (const CompanyField *field : changedHere)
        KTStammdaten1.fieldByName(QLatin1String(field->name))->setAsString(Firmendaten.*field->member);
    KTStammdaten1.post();
    for (const CompanyField *field : changedHere)
        m_storedCompany.*field->member = KTStammdaten1.fieldByName(QLatin1String(field->name))->asString();
}

void TMainForm::Einstellungen1Click()
{
    SetupForm1->exec();
    if (!SetupForm1->Accepted)
        return;
    UstRate = float(UstSatz) / 100.0f;
    WriteSettings();
    LoadSettings();
}

void TMainForm::Rechnugen1Click()
{
    // Every report command first stores the row being typed, as leaving it would: the report
    // then holds what the grid shows. A row that cannot be stored stops the command here.
    PostPendingEdits();
    QString title = QStringLiteral("Quorvadin Buchungsliste");
    if (KontoIndex != 0)
        title += QLatin1Char(' ') + KontenListe.at(size_t(KontoIndex - 1)).Art;
    title += QStringLiteral(", Zahlungsdatum ") + DateToStr(PeriodFrom) + QStringLiteral(" - ") + DateToStr(PeriodTo);
    PreviewForm1->TitleText = title;
    PreviewForm1->RunCommand();
}

void TMainForm::EARechnung1Click()
{
    PostPendingEdits();
    PreviewForm2->TitleText = QStringLiteral("Quorvadin E/A-Rechnung") + QStringLiteral(", Zahlungsdatum ")
        + DateToStr(PeriodFrom) + QStringLiteral(" - ") + DateToStr(PeriodTo);
    PreviewForm2->RunCommand();
}

void TMainForm::Vorsteuer1Click()
{
    // Choosing the submenu only opens it.
}

void TMainForm::runInputTaxCommand(quint8 periodKind)
{
    PostPendingEdits();
    PreviewForm3->TitlePrefix = QStringLiteral("Vorsteuer");
    PreviewForm3->PeriodKind = periodKind;
    PreviewForm3->RunCommand();
}

void TMainForm::Monat1Click()
{
    runInputTaxCommand(0);
}

void TMainForm::Quartal1Click()
{
    runInputTaxCommand(1);
}

void TMainForm::Jahr1Click()
{
    runInputTaxCommand(2);
}

void TMainForm::Deckblatt1Click()
{
    PostPendingEdits();
    PreviewForm4->RunCommand();
}

void TMainForm::Info1Click()
{
    InfoForm1->exec();
}
