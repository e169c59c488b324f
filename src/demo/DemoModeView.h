#pragma once
// The demo mode's root screen: the yellow banner ("DEMO MODE — …") whose close button ends the
// demo, the bar of four tabs (Users, Orders, Print Orders, Sales) and the screen of the selected
// tab, made anew each time its tab is chosen. It talks to nothing and stores nothing.

#include "viewmodels/DemoLogic.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace quillmoor::demo {

class DemoTabButton;

class DemoModeView final : public QWidget {
    Q_OBJECT
public:
    explicit DemoModeView(DemoTab selectedTab = DemoTab::users, QWidget* parent = nullptr);

    DemoTab selectedTab() const { return m_selected; }
    // Chooses a tab as its button does (choosing the selected tab keeps its screen).
    void selectTab(DemoTab tab);
    QWidget* currentScreen() const { return m_screen; }
    QAbstractButton* closeButton() const { return m_close; }
    QAbstractButton* tabButton(DemoTab tab) const;
    QWidget* banner() const { return m_banner; }

Q_SIGNALS:
    // The banner's close button: the presenter ends demo mode.
    void closeRequested();

private:
    void showScreen();
    void fadeIn(QWidget* screen);

    DemoTab m_selected;
    QWidget* m_banner;
    QAbstractButton* m_close;
    QList<DemoTabButton*> m_tabs;
    QVBoxLayout* m_contentLayout;
    QWidget* m_screen = nullptr;
};

}  // namespace quillmoor::demo
