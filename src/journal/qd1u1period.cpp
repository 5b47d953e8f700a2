// The main window's period selection: the year, month and quarter selectors with their up-down
// buttons, and the period's display.
#include "journal/qd1u1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>

#include "base/convert.h"
#include "base/datetime.h"
#include "base/formatsettings.h"
#include "session/sharedstate.h"

namespace {

const QColor kBlue(0, 0, 255);

// Starts from the selector's own palette so its other colours stay, and sets three text roles
// because Qt styles may draw a combo box's text with different ones.
void setSelectorColor(QComboBox *selector, const QColor &color)
{
    QPalette palette = selector->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    selector->setPalette(palette);
}

// Read from the application, since a selector's own palette may still be blue from an earlier
// period.
QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

QColor SelectorColor(const QComboBox *selector)
{
    return selector->palette().color(QPalette::Text);
}

void TMainForm::showCurrentMonth()
{
    SessionDate = Today();
    int y, m, d;
    DecodeDate(SessionDate, y, m, d);
    PeriodFrom = EncodeDate(y, m, 1);
    // The month is passed zero-based here, while EncodeDate counts from 1: for March, m is 3 and
    // this call gets 2.
    PeriodTo = LastDayOfMonth(quint16(y), quint16(m - 1));
    ComboBox2->clear();
    // Twenty years with the current one at index 9: for 2025 the list runs from 2016 to 2035.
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
    // The result is used directly as an index, so it counts from 0: a date in May gives 1, the
    // entry "2".
    const int q = QuarterOfDate(SessionDate);
    ComboBox4->setCurrentIndex(q);
    UpDown3->setPosition(q);
    ShowPeriod(PeriodMode::Month);
}

// Redraws the selectors, up-downs, labels and colours from PeriodFrom and PeriodTo, which must be
// set beforehand; the journal's filter is not touched. The selectors follow the period's last day,
// so a whole year shows December and quarter 4.
void TMainForm::ShowPeriod(PeriodMode mode)
{
    m_periodMode = mode;
    const int ys = YearOf(SessionDate);
    int yt, mt, dt;
    DecodeDate(PeriodTo, yt, mt, dt);
    // Counted from SessionDate, as the list was: with 2025 there, a period ending in 2023 gives
    // 2023 - 2025 + 9 = 7.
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
    // The year's last day is the day before the next 1 January.
    showNewPeriod(EncodeDate(y, 1, 1), EncodeDate(y + 1, 1, 1) - 1, PeriodMode::Year,
                  [this] { UpDown1->setPosition(ComboBox2->currentIndex()); });
}

void TMainForm::ComboBox3Change()
{
    const int m0 = ComboBox3->currentIndex();
    // The year comes from the shown period, so picking a month after a quarter stays in that
    // quarter's year.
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

// The old period and mode are saved before anything changes, because ShowPeriod overwrites
// m_periodMode. If the filter fails, they are put back and redrawn, and the exception goes on to
// the caller.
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

// Up moves to the next higher index, and at either end the selection stays put. The change handler
// runs even then: after a whole year the month selector stands on December, and Up turns the
// period into December alone.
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
