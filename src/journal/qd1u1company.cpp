// The company record: read into the shared company data at the start, written back after the
// company-data dialog.
#include "journal/qd1u1.h"

#include <vector>

#include "base/exceptions.h"
#include "data/table.h"
#include "session/sharedstate.h"

namespace {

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

} // namespace

void TMainForm::readCompanyRecord()
{
    KTStammdaten1.open();
    for (const CompanyField &field : kCompanyFields)
        Firmendaten.*field.member = KTStammdaten1.fieldByName(QLatin1String(field.name))->asString();
    m_storedCompany = Firmendaten;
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
