/*
 * Splits booking amounts into income and expenditure and keeps a sum per account in the same step.
 * After the add() calls, sumOf() serves the listed accounts and unlisted() the remainder.
 */
#include "reports/accountpass.h"

#include "data/table.h"

AccountKey AccountOf(const QVariant &artRechnung)
{
    // Without this test toInt() would turn an empty value into 0, a possible key and the default
    // income key.
    if (!artRechnung.isValid() || artRechnung.isNull())
        return std::nullopt;
    return artRechnung.toInt();
}

std::set<qint32> ListedAccounts(const Table &accounts)
{
    std::set<qint32> listed;
    if (!accounts.active())
        return listed;
    const int idField = accounts.fieldByName(QStringLiteral("ID"))->index();
    for (int row = 0, rows = accounts.recordCount(); row < rows; ++row)
        listed.insert(accounts.valueAt(row, idField).toInt());
    return listed;
}

void AccountPass::add(AccountKey account, Money amount)
{
    if (isIncome(account))
        m_income += amount;
    else
        m_expenditure += amount;
    // Even a sum of zero leaves an entry, so accounts whose bookings cancel out still get a group.
    if (account)
        m_sums[*account] += amount;
    else
        m_withoutAccount = m_withoutAccount.value_or(Money()) + amount;
}

Money AccountPass::sumOf(qint32 account) const
{
    const auto found = m_sums.find(account);
    return found != m_sums.end() ? found->second : Money();
}

std::vector<UnlistedAccount> AccountPass::unlisted(const std::set<qint32> &listed) const
{
    std::vector<UnlistedAccount> groups;
    for (const auto &[key, sum] : m_sums) {
        if (!listed.count(key))
            groups.push_back({key, QStringLiteral("Konto %1 (gelöscht)").arg(key), sum, isIncome(key)});
    }
    if (m_withoutAccount)
        groups.push_back({std::nullopt, QStringLiteral("ohne Konto"), *m_withoutAccount, false});
    return groups;
}
