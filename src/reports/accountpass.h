// The one pass over the accounts of a period's bookings that the statements share: which
// account is the income, the income and expenditure totals, each account's sum, and the groups
// for the bookings of accounts that the account list does not show.
#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/money.h"

class Table;

// The account of a booking as its ArtRechnung holds it; none for the empty value.
using AccountKey = std::optional<qint32>;
AccountKey AccountOf(const QVariant &artRechnung);

// The keys of the accounts a report lists: the ID of every row of an open account table.
std::set<qint32> ListedAccounts(const Table &accounts);

// A group after the listed accounts: a deleted account that still has bookings ("Konto N
// (gelöscht)"), or the bookings without an account ("ohne Konto").
struct UnlistedAccount
{
    AccountKey key;
    QString name;
    Money sum;
    bool income = false;
};

class AccountPass
{
public:
    // incomeKey: the key of the account whose bookings are the income.
    explicit AccountPass(qint32 incomeKey = 0) : m_incomeKey(incomeKey) {}

    // A booking without an account counts as expenditure, like one of a deleted account.
    bool isIncome(AccountKey account) const { return account && *account == m_incomeKey; }

    // Counts an amount (of one booking, or the sum of an account's bookings) on its account:
    // into the income or the expenditure and into the account's own sum. Exact; fails on
    // overflow as Money does.
    void add(AccountKey account, Money amount);

    Money income() const { return m_income; }
    Money expenditure() const { return m_expenditure; }
    // The sum counted on an account; zero for one without bookings.
    Money sumOf(qint32 account) const;

    // The accounts with bookings that listed does not hold, in ascending key order, and then
    // the bookings without an account: the groups that make the lines add up to the totals.
    std::vector<UnlistedAccount> unlisted(const std::set<qint32> &listed) const;

private:
    qint32 m_incomeKey;
    Money m_income, m_expenditure;
    std::map<qint32, Money> m_sums;
    std::optional<Money> m_withoutAccount;
};
