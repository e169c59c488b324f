#pragma once
// One account on the detail column: the avatar with its ring, the name with the role capsule and
// (except for administrators) an "Active"/"Blocked" pill, the stat pills, "Contact Info", for
// artists "Artist Profile", and for everyone but administrators "Account Controls" with the block
// switch (and the restrict switch for artists), "Updating…" while a change runs and the result
// banners. Everything shown is read from the screen's own UserDetailViewModel; the switches show
// the view model's flags and hand changes to it, then call `onUpdate` so that the host refetches.
// `onUpdate` is also called when the host removes the screen (disappeared()).

#include "records/User.h"

#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace quillmoor::ui {
class FeedbackBanner;
class ProCard;
class StatPill;
class WrappedText;
}  // namespace quillmoor::ui

namespace quillmoor {

class UserDetailViewModel;

namespace ui {
class RemoteImageLoader;
class Spinner;
}  // namespace ui

namespace users {
class ProInfoRow;
class ProToggleRow;
class RoleBadge;
class UserAvatarView;
}  // namespace users

// What the screen shows, decided from the user alone.
namespace userdetail {
QString missingText();                                     // "—"
QString orMissing(const std::optional<QString>& text);     // the text, or "—"
QString skillsText(const std::optional<QStringList>& skills);  // joined with " · ", or "—"
bool isArtist(const User& user);
bool isAdmin(const User& user);
QString roleStatValue(const User& user);  // "Artist" / "User"
QString roleStatIcon(const User& user);   // "paintbrush" / "person"
QString statusText(const User& user);     // "Active" / "Blocked"
QString blockDescription(const User& user);
QString restrictDescription(const User& user);
}  // namespace userdetail

class UserDetailView final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `viewModel`.
    UserDetailView(UserDetailViewModel* viewModel, std::function<void()> onUpdate = {},
                   ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~UserDetailView() override;

    UserDetailViewModel& viewModel() const { return *m_vm; }
    // The host removes the screen: calls `onUpdate`.
    void disappeared();

    bool headerVisible() const { return m_headerVisible; }
    bool contentVisible() const { return m_contentVisible; }

    // Parts, for tests and screenshots.
    QString nameText() const;
    QString statusPillText() const;  // empty when there is no pill (administrators)
    users::RoleBadge* roleBadge() const { return m_roleBadge; }
    QList<ui::StatPill*> statPills() const { return m_statPills; }
    QList<ui::ProCard*> cards() const;
    users::ProInfoRow* infoRow(const QString& label) const;
    QString bioText() const;  // empty without a bio block
    users::ProToggleRow* blockRow() const { return m_blockRow; }
    users::ProToggleRow* restrictRow() const { return m_restrictRow; }
    bool isUpdatingShown() const;
    std::optional<QString> errorBannerText() const;
    std::optional<QString> successBannerText() const;
    users::UserAvatarView* avatar() const { return m_avatar; }
    QAbstractButton* closeButton() const { return m_close; }

    // As wide as the cards can be laid out (they scroll up and down, so no height).
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The close button: the host decides what dismissing means.
    void dismissRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void refresh();
    void refetchAfterReply();
    void changeSettled();
    // A switch was changed: once its reply is in, its banner comes into view.
    void awaitOutcome();
    void showOutcome();

    UserDetailViewModel* m_vm;
    std::function<void()> m_onUpdate;
    bool m_refetchPending = false;
    bool m_outcomePending = false;
    ui::RemoteImageLoader* m_images;
    bool m_headerVisible = false;
    bool m_contentVisible = false;
    bool m_revealed = false;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_headerStack = nullptr;
    QWidget* m_cardStack = nullptr;
    users::UserAvatarView* m_avatar = nullptr;
    ui::WrappedText* m_name = nullptr;
    users::RoleBadge* m_roleBadge = nullptr;
    QWidget* m_statusPill = nullptr;
    QList<ui::StatPill*> m_statPills;
    QList<ui::ProCard*> m_cards;
    QList<users::ProInfoRow*> m_infoRows;
    ui::WrappedText* m_bio = nullptr;
    users::ProToggleRow* m_blockRow = nullptr;
    users::ProToggleRow* m_restrictRow = nullptr;
    QWidget* m_updating = nullptr;
    ui::FeedbackBanner* m_errorBanner = nullptr;
    ui::FeedbackBanner* m_successBanner = nullptr;
    QAbstractButton* m_close = nullptr;
};

namespace users {

// The detail screen's avatar: a gradient ring of 112 points around a 104-point picture with a
// purple shadow; the gradient placeholder with "person.fill" while there is no picture.
class UserAvatarView final : public QWidget {
    Q_OBJECT
public:
    explicit UserAvatarView(ui::RemoteImageLoader* images, QWidget* parent = nullptr);
    // Loads the picture when the address passes the avatar rule; otherwise the placeholder.
    void setImageURL(const std::optional<QString>& imageURL);
    bool showsPicture() const { return !m_picture.isNull(); }
    bool isLoading() const { return m_loading; }
    std::optional<QUrl> address() const { return m_url; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::RemoteImageLoader* m_images;
    std::optional<QUrl> m_url;
    QPixmap m_picture;
    bool m_loading = false;
    int m_generation = 0;
};

}  // namespace users

}  // namespace quillmoor
