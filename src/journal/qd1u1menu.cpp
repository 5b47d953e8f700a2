// The main window's menu: its build and its commands, which open the dialogs and the reports.
#include "journal/qd1u1.h"

#include <QMenuBar>

#include "base/formatsettings.h"
#include "journal/qd1u10.h"
#include "masterdata/qd1u2.h"
#include "masterdata/qd1u3.h"
#include "masterdata/qd1u6.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "ui/guard.h"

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

void TMainForm::Beenden1Click()
{
    close();
}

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

void TMainForm::Einstellungen1Click()
{
    SetupForm1->exec();
    if (!SetupForm1->Accepted)
        return;
    WriteSettings();
    LoadSettings();
}

void TMainForm::Rechnugen1Click()
{
    // Every report command first stores the row being typed, as leaving it would: the report
    // then holds what the grid shows. A row that cannot be stored stops the command here.
    postPendingEdits();
    QString title = QStringLiteral("Quorvadin Buchungsliste");
    if (KontoIndex != 0)
        title += QLatin1Char(' ') + KontenListe.at(size_t(KontoIndex - 1)).Art;
    title += QStringLiteral(", Zahlungsdatum ") + DateToStr(PeriodFrom) + QStringLiteral(" - ") + DateToStr(PeriodTo);
    PreviewForm1->TitleText = title;
    PreviewForm1->runCommand();
}

void TMainForm::EARechnung1Click()
{
    postPendingEdits();
    PreviewForm2->TitleText = QStringLiteral("Quorvadin E/A-Rechnung") + QStringLiteral(", Zahlungsdatum ")
        + DateToStr(PeriodFrom) + QStringLiteral(" - ") + DateToStr(PeriodTo);
    PreviewForm2->runCommand();
}

void TMainForm::Vorsteuer1Click()
{
    // Choosing the submenu only opens it.
}

void TMainForm::runInputTaxCommand(quint8 periodKind)
{
    postPendingEdits();
    PreviewForm3->TitlePrefix = QStringLiteral("Vorsteuer");
    PreviewForm3->PeriodKind = periodKind;
    PreviewForm3->runCommand();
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
    postPendingEdits();
    PreviewForm4->runCommand();
}

void TMainForm::Info1Click()
{
    InfoForm1->exec();
}
