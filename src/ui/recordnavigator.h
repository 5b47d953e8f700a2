// The record navigator: a row of flat buttons that move through a table, insert and delete.
#pragma once

#include <QWidget>
#include <array>

#include "data/datasource.h"

class QToolButton;

enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete };

class RecordNavigator : public QWidget, public DataLink
{
public:
    explicit RecordNavigator(QWidget *parent = nullptr);
    ~RecordNavigator() override;

    // Delete asks "Datensatz löschen?" first (on by default).
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    bool confirmDelete() const { return m_confirmDelete; }

    QToolButton *button(NavigatorButton which) const { return m_buttons[size_t(which)]; }
    // What a click on a button does (through the error guard).
    void click(NavigatorButton which);

    QSize sizeHint() const override { return QSize(228, 25); }

    void activeChanged() override { updateButtons(); }
    void dataSetChanged() override { updateButtons(); }
    void dataSetScrolled() override { updateButtons(); }
    void stateChanged() override { updateButtons(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();
    void run(NavigatorButton which);

    std::array<QToolButton *, 6> m_buttons{};
    bool m_confirmDelete = true;
};
