/*
 * Builds the users sidebar: a toolbar with density and refresh buttons, a top block with title,
 * user count, log-out, tool tiles, search field and filter chips, a one-line error, and a list
 * area where the section list, empty state, error state and letter scrubber share one rectangle.
 * UserListViewModel drives it: filter and user signals run syncLogic, which re-syncs
 * UserListLogic, reloads the model and redoes chips, count and body, while loading and error
 * signals redo only the body. Search and chip input go into the view model, and the widgets follow
 * its signals. The first programmatic show starts the entrance animations and the first fetch.
 */
#include "users/UserListView.h"

#include "api/SessionManager.h"
#include "records/WireText.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/ChipsBand.h"
#include "ui/DialogButtons.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/Labels.h"
#include "ui/RefreshSpin.h"
#include "ui/Reveal.h"
#include "ui/SearchField.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "users/AlphaScrubber.h"
#include "users/CountPill.h"
#include "users/EmptyStateView.h"
#include "users/ErrorStateView.h"
#include "users/ToolGridChip.h"
#include "users/UserListFilterChip.h"
#include "users/UserListModel.h"
#include "users/UserRowPainter.h"
#include "users/UserSectionList.h"
#include "users/UserStyle.h"
#include "viewmodels/UserListViewModel.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor {

using namespace users;

namespace {

// The spring the top block's reveal runs with when appear() starts it.
const ui::Spring kEntrance{0.5, 0.8};

// A plain widget that fills itself with one colour (and an optional hairline at the bottom).
class Fill final : public QWidget {
public:
    explicit Fill(QColor color, QWidget* parent = nullptr, bool bottomHairline = false)
        : QWidget(parent), m_color(std::move(color)), m_hairline(bottomHairline) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        if (m_hairline)
            p.fillRect(QRect(0, height() - 1, width(), 1), hairline());
    }

private:
    QColor m_color;
    bool m_hairline;
};

QLabel* label(const QString& text, const QFont& f, const QColor& color, QWidget* parent) {
    return ui::makeLabel(text, f, color, parent);
}

// Artist chips are purple, user pink and admin amber; any other type, such as the all chip, takes
// the secondary text colour.
QColor roleChipColor(UserType type) {
    switch (type) {
    case UserType::artist: return purple();
    case UserType::user: return pink();
    case UserType::admin: return amber();
    default: return textSecondary();
    }
}

}  // namespace

UserListView::UserListView(UserListViewModel& viewModel, SessionManager& session, SelectionBinding selection,
                           std::function<void(AdminTool)> onShowTool, ui::RemoteImageLoader* images, QWidget* parent)
    : QWidget(parent),
      m_vm(viewModel),
      m_session(session),
      m_selection(std::move(selection)),
      m_onShowTool(std::move(onShowTool)),
      m_scrubberOpacity(new ui::AnimatedValue(0.0, this)),
      m_reveal(new ui::Reveal(this)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background());
    setPalette(pal);
    // The sidebar never narrows below 300 pixels, whatever the layout asks.
    setMinimumWidth(300);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    column->addWidget(buildTopBlock());

    // The one-line error above the list (a failed refetch while users are shown).
    m_errorLine = new Fill(red(0.08), this);
    auto* errorRow = new QHBoxLayout(m_errorLine);
    errorRow->setContentsMargins(16, 6, 16, 6);
    errorRow->setSpacing(6);
    errorRow->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill", 11, red(), m_errorLine));
    m_errorLineText = label(QString(), typeface(11), textSecondary(), m_errorLine);
    // The Ignored horizontal policy lets a long message be cut to the sidebar's width instead of
    // widening it; the small minimum keeps the label from collapsing to nothing.
    m_errorLineText->setMinimumWidth(10);
    m_errorLineText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    errorRow->addWidget(m_errorLineText, 1);
    m_errorLine->hide();
    column->addWidget(m_errorLine);

    m_listArea = new QWidget(this);
    // The list area has no layout; the filter catches its resizes so layoutListArea can place the
    // four stacked children on the same rectangle.
    m_listArea->installEventFilter(this);
    column->addWidget(m_listArea, 1);
    // The model reads m_logic by reference, so it is created after the logic exists and parented
    // to this view so it does not outlive it.
    m_model = new UserListModel(m_logic, this);
    m_list = new UserSectionList(m_model, images, m_listArea);
    m_empty = new EmptyStateView(m_listArea);
    m_error = new ErrorStateView(m_listArea);
    m_scrubber = new AlphaScrubber(m_listArea);
    m_scrubber->hide();
    m_empty->hide();
    m_error->hide();
    // The effect starts fully transparent, so the scrubber stays invisible until appear() animates
    // m_scrubberOpacity to 1; every animated value is forwarded to the effect.
    auto* scrubberFade = new QGraphicsOpacityEffect(m_scrubber);
    scrubberFade->setOpacity(0.0);
    m_scrubber->setGraphicsEffect(scrubberFade);
    connect(m_scrubberOpacity, &ui::AnimatedValue::valueChanged, scrubberFade, &QGraphicsOpacityEffect::setOpacity);

    // The users are the sidebar's page: the keys that no control takes (the search field's Up, Down
    // and page keys) scroll them.
    ui::setKeyPage(this, m_list);
    connect(m_list, &UserSectionList::userRowClicked, this, &UserListView::userRowClicked);
    connect(m_scrubber, &AlphaScrubber::letterSelected, this, &UserListView::jumpToLetter);
    // Both buttons go with the state they belong to: the focus they had goes to the search field
    // above the list (not on to whatever follows them in the window).
    connect(m_empty, &EmptyStateView::clearFilters, this, [this] {
        if (m_empty->clearButton()->hasFocus())
            ui::handFocusTo(m_search->lineEdit());
        clearFilters();
    });
    connect(m_error, &ErrorStateView::retry, this, [this] {
        if (m_error->retryButton()->hasFocus())
            ui::handFocusTo(m_search->lineEdit());
        refresh();
    });

    // The view model drives everything the sidebar shows.
    for (auto signal : {&UserListViewModel::searchTextChanged, &UserListViewModel::selectedUserTypeChanged,
                        &UserListViewModel::showOnlyActiveChanged, &UserListViewModel::showOnlyRestrictedChanged,
                        &UserListViewModel::usersChanged})
        connect(&m_vm, signal, this, &UserListView::syncLogic);
    connect(&m_vm, &UserListViewModel::isLoadingChanged, this, &UserListView::updateBody);
    connect(&m_vm, &UserListViewModel::errorMessageChanged, this, [this] {
        // Only a present error is remembered, so a later cleared message leaves the one-line error
        // standing; only a new refresh trigger forgets it.
        if (m_vm.errorMessage())
            m_lastError = m_vm.errorMessage();
        updateBody();
    });
    connect(&m_vm, &UserListViewModel::refreshTriggerChanged, this, [this] {
        m_lastError.reset();
        updateBody();
        // A refresh trigger also scrolls back to row 0, the top anchor, over 0.35 seconds.
        m_list->scrollToRowAnimated(0, 0.35);
    });
    // Search text changes that do not come from typing in the field are shown there too.
    connect(&m_vm, &UserListViewModel::searchTextChanged, this, [this] { m_search->setText(m_vm.searchText()); });

    // The logic must hold the current rows before the model reloads, and the chrome and body then
    // read both; selectionChanged marks whichever user the host already has selected.
    m_logic.sync(m_vm);
    m_model->reload();
    updateChrome();
    updateBody();
    selectionChanged();
}

UserListView::~UserListView() = default;

QWidget* UserListView::buildToolbar() {
    auto* bar = new Fill(background(), this);
    bar->setFixedHeight(38);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 4, 10, 4);
    row->setSpacing(4);
    row->addStretch(1);
    m_densityButton = new ui::SymbolButton(QStringLiteral("rectangle.grid.1x2"), 14, textSecondary(), QSize(30, 28), bar);
    m_densityButton->setToolTip(QStringLiteral("Compact rows"));
    m_densityButton->setAccessibleName(QStringLiteral("Row density"));
    m_refreshButton = new ui::SymbolButton(QStringLiteral("arrow.clockwise"), 14, textSecondary(), QSize(30, 28), bar);
    m_refreshButton->setAccessibleName(QStringLiteral("Refresh"));
    // The button is disabled while its refresh runs.
    m_refreshSpin = new ui::RefreshSpin(m_refreshButton, {purple(), false, true});
    row->addWidget(m_densityButton);
    row->addWidget(m_refreshButton);
    // The button flips the density on each click; setCompact also swaps its symbol, colour and
    // tooltip to match.
    connect(m_densityButton, &QAbstractButton::clicked, this, [this] { setCompact(!m_isCompact); });
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] { refresh(); });
    return bar;
}

QWidget* UserListView::buildTopBlock() {
    auto* block = new Fill(background(0.97), this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: title, count, log-out.
    m_header = new QWidget(block);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(16, 16, 16, 8);
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(QStringLiteral("Quillmoor"), roundedFont(20, QFont::Bold), textPrimary(), m_header));
    QFont subtitleFont = typeface(11, QFont::DemiBold);
    subtitleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    subtitleFont.setCapitalization(QFont::AllUppercase);
    titles->addWidget(label(QStringLiteral("Admin Panel"), subtitleFont, purple(), m_header));
    header->addLayout(titles);
    header->addStretch(1);
    m_countPill = new CountPill(m_header);
    header->addWidget(m_countPill, 0, Qt::AlignVCenter);
    m_logOutButton = new ui::SymbolButton(QStringLiteral("rectangle.portrait.and.arrow.right"), 14, textTertiary(),
                                      QSize(34, 34), m_header);
    m_logOutButton->setBackground(surface(), 10.0, hairline());
    m_logOutButton->setAccessibleName(QStringLiteral("Log Out"));
    header->addWidget(m_logOutButton, 0, Qt::AlignVCenter);
    connect(m_logOutButton, &QAbstractButton::clicked, this, &UserListView::showLogoutConfirmation);
    column->addWidget(m_header);

    // Tools grid.
    m_toolsGrid = new QWidget(block);
    auto* grid = new QGridLayout(m_toolsGrid);
    // The tiles' own kMargin is taken once from each outer margin and twice from the spacing, so
    // the visible gaps between tile faces stay at 16 at the sides and 8 between and below.
    grid->setContentsMargins(16 - ToolGridChip::kMargin, 0, 16 - ToolGridChip::kMargin, 8 - ToolGridChip::kMargin);
    grid->setHorizontalSpacing(8 - 2 * ToolGridChip::kMargin);
    grid->setVerticalSpacing(8 - 2 * ToolGridChip::kMargin);
    int i = 0;
    for (const ToolItem& item : toolItems()) {
        auto* tile = new ToolGridChip(item.icon, item.label, themeColor(item.color), m_toolsGrid);
        // Tiles fill two columns row by row: tile i goes to row i / 2, column i % 2, so the fifth
        // tile (i = 4) opens row 2, column 0.
        grid->addWidget(tile, i / 2, i % 2);
        const AdminTool tool = item.tool;
        // The tool is captured by value for each tile; with no callback given, clicks do nothing.
        connect(tile, &QAbstractButton::clicked, this, [this, tool] {
            if (m_onShowTool)
                m_onShowTool(tool);
        });
        m_tiles.append(tile);
        ++i;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addWidget(m_toolsGrid);

    // Search field.
    m_search = new ui::SearchField({QStringLiteral("Search users…"), QString(), purple(), 14.0}, block);
    connect(m_search, &ui::SearchField::textEdited, this, [this](const QString& text) { m_vm.setSearchText(text); });
    column->addWidget(m_search);

    // Chip row: four role chips, a dot, the two status chips; scrolls sideways with either wheel direction.
    m_chips = new ui::ChipsBand({QMargins(16, 0, 16, 8), QMargins(1, 0, 1, 0), 6, Qt::transparent, true}, block);
    for (UserType type : UserListLogic::roleChipTypes()) {
        auto* chip = new UserListFilterChip(UserListLogic::roleChipTitle(type), roleChipColor(type));
        // The chip's object name holds its type's raw value, which is how updateChrome maps each
        // chip back to a UserType; a name that does not parse falls back to all.
        chip->setObjectName(rawValue(type));
        connect(chip, &QAbstractButton::clicked, this, [this, type] { UserListLogic::selectRole(m_vm, type); });
        m_chips->add(chip);
        m_roleChips.append(chip);
    }
    auto* dot = new QWidget;
    dot->setFixedSize(4, 4);
    // The dot is a plain widget painted by this view's eventFilter, which finds it by the name set
    // next.
    dot->installEventFilter(this);
    dot->setObjectName(QStringLiteral("chipDot"));
    m_chips->add(dot, Qt::AlignVCenter);
    m_activeChip = new UserListFilterChip(QStringLiteral("Active"), green());
    m_restrictedChip = new UserListFilterChip(QStringLiteral("Restricted"), warningAmber());
    m_chips->add(m_activeChip);
    m_chips->add(m_restrictedChip);
    connect(m_activeChip, &QAbstractButton::clicked, this, [this] { UserListLogic::toggleActiveFilter(m_vm); });
    connect(m_restrictedChip, &QAbstractButton::clicked, this,
            [this] { UserListLogic::toggleRestrictedFilter(m_vm); });
    column->addWidget(m_chips);

    auto* divider = new Fill(hairline(), block);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    // Entrance of the block (started when the sidebar appears).
    m_reveal->add(m_header, {0.02, -8.0, 1.0});
    m_reveal->add(m_toolsGrid, {0.07, -6.0, 1.0});
    // Tiles stagger by 0.04 after 0.09: the third tile (t = 2) starts at 0.17, after the tools
    // grid itself at 0.07.
    for (int t = 0; t < m_tiles.size(); ++t)
        m_reveal->add(m_tiles[t], {0.09 + 0.04 * t, 10.0, 1.0});
    m_reveal->add(m_search, {0.12, -4.0, 1.0});
    // The chip row fades in chip by chip at once (an effect on the scroll area itself paints black).
    for (QWidget* chip : m_chips->row()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        m_reveal->add(chip, {0.16, 0.0, 1.0});
    return block;
}

bool UserListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listArea && event->type() == QEvent::Resize) {
        layoutListArea();
    } else if (watched->objectName() == QLatin1String("chipDot") && event->type() == QEvent::Paint) {
        // The cast is sound because only the dot carries this object name and is filtered here;
        // returning true marks its paint event handled.
        auto* dot = static_cast<QWidget*>(watched);
        QPainter p(dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(hairline());
        p.drawEllipse(QRectF(dot->rect()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UserListView::layoutListArea() {
    const QRect area = m_listArea->rect();
    m_list->setGeometry(area);
    m_empty->setGeometry(area);
    m_error->setGeometry(area);
    m_scrubber->setAvailableHeight(area.height());
    const QSize s = m_scrubber->sizeHint();
    // area.right() is width − 1, hence the + 1: in a list 300 wide with a scrubber 20 wide, x =
    // 299 − 2 − 20 + 1 = 278, leaving 2 pixels to its right; the strip is centred vertically.
    m_scrubber->setGeometry(area.right() - 2 - s.width() + 1, area.center().y() - s.height() / 2, s.width(), s.height());
    // The cards leave room for the strip wherever it may show (also while a reload hides it, so
    // they keep their width).
    m_list->setTrailingRoom(m_scrubber->letters().isEmpty() ? 0 : 2 + s.width());
}

void UserListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show that the program causes, not one from the window system, schedules
    // appear; the zero-delay timer runs it from the event loop once the show has finished.
    if (!m_appeared && !event->spontaneous())
        QTimer::singleShot(0, this, &UserListView::appear);
}

void UserListView::appear() {
    // The flag makes the entrance and the first fetch run once, even if appear is reached again.
    if (m_appeared)
        return;
    m_appeared = true;
    // The empty state's reveal needs at least three parts, taken in order with growing delays.
    if (m_empty->isVisible()) {
        const QList<QWidget*> parts = m_empty->revealParts();
        m_reveal->add(parts[0], {0.05, 0.0, 0.85});
        m_reveal->add(parts[1], {0.1, 6.0, 1.0});
        m_reveal->add(parts[2], {0.15, 6.0, 1.0});
    }
    m_reveal->start(kEntrance);
    m_list->startEntrance();
    // The scrubber starts fading in 0.35 seconds after the entrance, over 0.3 seconds; using
    // m_scrubberOpacity as context drops the callback if it is destroyed first.
    ui::FrameClock::shared().after(ui::Animations::durationMs(0.35), m_scrubberOpacity,
                                   [this] { m_scrubberOpacity->animateTo(1.0, 0.3, ui::easeIn()); });
    // The first fetch runs only here, after the entrance has started.
    refresh();
}

void UserListView::syncLogic() {
    // A reset is needed only when sync reports a change and the model shows sections; in the other
    // modes the model does not read the rows, and updateBody's setContent resets it when it
    // switches to sections.
    if (m_logic.sync(m_vm)) {
        if (m_model->content() == UserListModel::Content::Sections)
            m_model->reload();
    }
    updateChrome();
    updateBody();
}

void UserListView::updateChrome() {
    m_countPill->setCount(m_logic.filteredCount());
    for (UserListFilterChip* chip : std::as_const(m_roleChips)) {
        // Chip labels come from the logic each time, so their counts follow the filters.
        const UserType type = fromRaw<UserType>(chip->objectName()).value_or(UserType::all);
        chip->setLabel(m_logic.roleChipLabel(type));
        chip->setSelected(m_vm.selectedUserType() == type);
    }
    m_activeChip->setSelected(m_vm.showOnlyActive());
    m_restrictedChip->setSelected(m_vm.showOnlyRestricted());
}

void UserListView::updateBody() {
    const bool loading = m_vm.isLoading();
    // The body state is chosen from four facts: loading, how many users pass the filters, whether
    // an error is set, and whether any users are loaded at all.
    const auto state = UserListLogic::bodyState(loading, m_logic.filteredCount(), m_vm.errorMessage().has_value(),
                                                !m_vm.users().isEmpty());
    m_bodyState = state;
    UserListModel::Content content = UserListModel::Content::TopOnly;
    if (state == UserListLogic::BodyState::LoadingRows)
        content = UserListModel::Content::Skeleton;
    else if (state == UserListLogic::BodyState::Sections)
        content = UserListModel::Content::Sections;
    if (content != m_model->content()) {
        // Once the sidebar has appeared, the user rows' entrance is ended before the reset
        // replaces them.
        if (m_appeared)
            m_list->endUserRowEntrance();
        m_model->setContent(content);
    }
    m_empty->setState(m_vm.searchText(), UserListLogic::showsClearFilters(m_vm.searchText(), m_vm.showOnlyActive(),
                                                                          m_vm.showOnlyRestricted()));
    m_empty->setVisible(state == UserListLogic::BodyState::Empty);
    if (state == UserListLogic::BodyState::Error)
        m_error->setMessage(m_vm.errorMessage().value_or(QString()));
    m_error->setVisible(state == UserListLogic::BodyState::Error);

    const QStringList letters = m_logic.sectionLetters();
    m_scrubber->setLetters(letters);
    // While loading, the scrubber hides even when letters exist; layoutListArea still keeps room
    // for it, so the cards keep their width.
    m_scrubber->setVisible(!letters.isEmpty() && !loading);
    m_scrubber->raise();
    // Never lower than what it shows needs: the pinned header over a whole row, or the empty or
    // error state whole. Where the window is lower, the window scrolls: a list with no room would
    // take the focus and act on rows nobody sees.
    int need = int(kSectionHeaderHeight) + int(std::ceil(rowMetrics(false).cardHeight() + 2 * kRowInsetV));
    if (state == UserListLogic::BodyState::Empty)
        need = std::max(need, m_empty->minimumSizeHint().height());
    if (state == UserListLogic::BodyState::Error)
        need = std::max(need, m_error->minimumSizeHint().height());
    m_listArea->setMinimumHeight(need);
    layoutListArea();

    // The line shows only while a failure is remembered and users are still loaded; with no users
    // loaded it stays hidden.
    const bool showLine = m_lastError.has_value() && !m_vm.users().isEmpty();
    if (showLine)
        m_errorLineText->setText(wire::isolated(*m_lastError));
    m_errorLine->setVisible(showLine);
}

void UserListView::selectionChanged() {
    // Both selection callbacks are optional: without a getter nothing is marked, and without a
    // setter row clicks are ignored.
    const std::optional<User> selected = m_selection.get ? m_selection.get() : std::nullopt;
    m_list->setSelectedUserId(selected ? std::optional<qint64>(selected->id) : std::nullopt);
}

void UserListView::userRowClicked(int row) {
    const User* user = m_model->user(row);
    if (!user || !m_selection.set)
        return;
    m_selection.set(*user);
}

void UserListView::setCompact(bool compact) {
    m_isCompact = compact;
    m_list->setCompact(compact);
    m_densityButton->setSymbol(compact ? QStringLiteral("list.bullet") : QStringLiteral("rectangle.grid.1x2"));
    m_densityButton->setColor(compact ? purple() : textSecondary());
    m_densityButton->setToolTip(compact ? QStringLiteral("Comfortable rows") : QStringLiteral("Compact rows"));
}

void UserListView::setRefreshing(bool refreshing) {
    m_isRefreshing = refreshing;
    m_refreshSpin->setSpinning(refreshing);
}

QCoro::Task<> UserListView::refresh() {
    // A click or retry during a running refresh is dropped rather than starting a second fetch.
    if (m_isRefreshing)
        co_return;
    QPointer<UserListView> self(this);
    setRefreshing(true);
    // Awaited as a named task: g++ 12 destroys a temporary awaitable twice.
    QCoro::Task<> fetching = m_vm.fetchUsers();
    co_await fetching;
    // The view may have been destroyed while the fetch ran; the QPointer check keeps the code
    // after the await from touching it.
    if (!self)
        co_return;
    setRefreshing(false);
}

void UserListView::jumpToLetter(const QString& letter) {
    m_jumpLetter = letter;
    m_scrubber->setHighlighted(letter);
    // The scrubber highlights the letter while the list scrolls to its header row over 0.2
    // seconds; 500 milliseconds later both the remembered letter and the highlight are cleared.
    m_list->scrollToRowAnimated(m_logic.headerRow(letter), 0.2);
    ui::FrameClock::shared().after(500, this, [this] {
        m_jumpLetter.reset();
        m_scrubber->setHighlighted(std::nullopt);
    });
}

void UserListView::clearFilters() { UserListLogic::clearFilters(m_vm); }

void UserListView::showLogoutConfirmation() {
    m_showLogoutConfirm = true;
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal and opened with open(), so the box blocks only this window and this call
    // returns at once; the answer arrives through finished.
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(QStringLiteral("Log out of Quillmoor?"));
    box->setText(QStringLiteral("Log out of Quillmoor?"));
    box->setIcon(QMessageBox::NoIcon);
    QPushButton* logOut = box->addButton(QStringLiteral("Log Out"), QMessageBox::DestructiveRole);
    ui::styleDestructiveButton(logOut);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel is both the default and the Escape button, so Return or Escape never logs out.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    ui::fitMessageBoxToTexts(box);
    m_logoutBox = box;
    // The box deletes itself on close, so the stored pointer is cleared here; only a click on Log
    // Out goes on to confirmLogout.
    connect(box, &QMessageBox::finished, this, [this, box, logOut] {
        m_showLogoutConfirm = false;
        m_logoutBox = nullptr;
        if (box->clickedButton() == logOut)
            confirmLogout();
    });
    box->open();
}

void UserListView::confirmLogout() {
    // The session is kept in a local reference so the calls after the view model's logout no
    // longer go through this view's members; logged-in becomes false only after the token is
    // cleared.
    SessionManager& session = m_session;
    m_vm.logout();
    session.setToken(std::nullopt);
    session.setIsLoggedIn(false);
}

QString UserListView::countText() const { return m_countPill->text(); }
QWidget* UserListView::emptyState() const { return m_empty; }
std::optional<QString> UserListView::errorLineText() const {
    // The text is reported only while the line is shown, so a stale message behind a hidden line
    // reads as none.
    if (m_errorLine->isHidden())
        return std::nullopt;
    return m_errorLineText->text();
}
QWidget* UserListView::errorState() const { return m_error; }
QLineEdit* UserListView::searchField() const { return m_search->lineEdit(); }
QAbstractButton* UserListView::clearSearchButton() const { return m_search->clearButton(); }
QAbstractButton* UserListView::logOutButton() const { return m_logOutButton; }
QAbstractButton* UserListView::densityButton() const { return m_densityButton; }
QAbstractButton* UserListView::refreshButton() const { return m_refreshButton; }
QAbstractButton* UserListView::clearFiltersButton() const { return m_empty->clearButton(); }
QAbstractButton* UserListView::retryButton() const { return m_error->retryButton(); }

users::ToolGridChip* UserListView::toolTile(AdminTool tool) const {
    // The tiles stand in the tools' order.
    const QList<ToolItem>& items = toolItems();
    // The loop stops at the shorter of the two lists, so a tool without a tile gives nullptr.
    for (qsizetype i = 0; i < items.size() && i < m_tiles.size(); ++i)
        if (items[i].tool == tool)
            return m_tiles[i];
    return nullptr;
}

}  // namespace quillmoor

#include "moc_UserListView.cpp"
