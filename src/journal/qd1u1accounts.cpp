// The main window's account list and the journal's filter by account and period.
#include "journal/qd1u1.h"

#include "base/fieldtext.h"
#include "session/sharedstate.h"
#include "ui/recordnavigator.h"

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
    DBGrid1->setColumnDropDownRows(JournalGrid::Konto, KontoLookupLen);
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
