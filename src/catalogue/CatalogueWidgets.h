#pragma once
// The building blocks of the catalogue screens: a painted button (symbol and text, or a spinner
// with a busy text), the dismissible banner, the titled section card, the hairline divider, the
// form field with its required marker, the remote image body with its placeholder and retry, the
// inline-editable row, and picking an image file (file dialog or drag and drop).

#include "catalogue/CatalogueLogic.h"
#include "ui/Labels.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMimeData;
class QPainter;
class QScrollArea;

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
class Spinner;
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::catalogue {

// The catalogue's accents: "#34D399" and the violet "#A78BFA".
QColor mint(double opacity = 1.0);
QColor violet(double opacity = 1.0);

// A button drawn by itself: an optional symbol beside an optional text, on a fill (one colour or a
// leading-to-trailing gradient) with an optional 1-point outline and rounded corners. While busy it
// shows a small spinner beside the busy text. Shows the pointing hand while hovered.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        double symbolSize = 13;
        QString text;
        QFont font;
        QColor foreground = Qt::white;
        QColor fill = Qt::transparent;
        std::optional<QColor> fillEnd;  // gradient towards this colour at the trailing edge
        QColor stroke = Qt::transparent;
        double radius = 10;
        double spacing = 6;
        QMargins padding{16, 10, 16, 10};
        bool fullWidth = false;
        Qt::Alignment alignment = Qt::AlignCenter;
    };
    explicit PaintedButton(Look look, QWidget* parent = nullptr);
    // A full-width button in an accent: symbol and text in the accent on the accent at `fill` with an
    // outline at `stroke`, 10 points of inset above and below, corner radius 10.
    static Look tinted(const QColor& accent, const QString& symbol, double symbolSize, const QString& text,
                       double fontSize, double spacing, double fill = 0.1, double stroke = 0.25);

    const Look& look() const { return m_look; }
    void setLook(const Look& look);
    void setSymbolAndText(const QString& symbol, const QString& text);
    void setBusy(bool busy, const QString& busyText = QString());
    bool isBusy() const { return m_busy; }
    // The text shown now (the busy text while busy).
    QString shownText() const { return m_busy ? m_busyText : m_look.text; }
    // A shadow under the button (none: transparent colour).
    void setShadow(const QColor& color, double radius, QPointF offset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSpinner();
    double contentWidth() const;

    Look m_look;
    bool m_busy = false;
    QString m_busyText;
    ui::Spinner* m_spinner = nullptr;
    ui::DropShadow* m_shadow = nullptr;
};

// A one-line message strip: symbol, text, and a close button, all in one colour on that colour at
// 10 % with a 30 % outline.
class BannerRow final : public QWidget {
    Q_OBJECT
public:
    BannerRow(QColor color, const QString& symbol, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QAbstractButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QLabel* m_text;
    QAbstractButton* m_close;
};

// A section card: an icon tile in the accent and the upper-case title, a hairline, then the
// content. Hovering deepens its shadow and grows the card a little about its centre; the card is
// painted `kHoverRoom` points inside the widget's edges so the grown card is never clipped.
class SectionCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoverRoom = 2;
    SectionCard(const QString& title, const QString& icon, QColor accent, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    // The card's body; lay its content out in this widget.
    QWidget* body() const { return m_body; }
    bool isHovering() const { return m_hovering; }
    // The painted card's scale about its centre (1 at rest).
    double cardScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QString m_title;
    QColor m_accent;
    QWidget* m_tile;
    QWidget* m_body;
    bool m_hovering = false;
    ui::AnimatedValue* m_hover;
    ui::DropShadow* m_shadow = nullptr;
};

// The 1-point hairline between rows.
class Hairline final : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One text input of the new item form: the symbol, the input with its placeholder, and the "*"
// marker of a required field. The symbol takes the accent while the input has focus and red while
// the form marks the field; the row takes a faint accent tint while focused.
class ItemAddField final : public QWidget {
    Q_OBJECT
public:
    ItemAddField(const QString& icon, QColor accent, const QString& placeholder, bool isRequired,
                 PlatformKeyboardType keyboardType, QWidget* parent = nullptr);
    QLineEdit* input() const { return m_input; }
    QString text() const;
    void setShowError(bool showError);
    bool showError() const { return m_showError; }
    bool isRequired() const { return m_required; }
    PlatformKeyboardType keyboardType() const { return m_keyboardType; }
    // The marker's text ("*"), empty when the field is not required.
    QString markerText() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QColor m_accent;
    bool m_required;
    PlatformKeyboardType m_keyboardType;
    bool m_showError = false;
    bool m_focused = false;
    ui::SymbolLabel* m_icon;
    QLineEdit* m_input;
    QLabel* m_marker = nullptr;
};

// A remote image by address, scaled to fit the width, with rounded corners. Without a fetchable
// address (absent, empty, not http or https) it shows the placeholder "No image available"; while
// loading the placeholder with a spinner; after a failure "Failed to load image" with Retry.
class ItemImageBody final : public QWidget {
    Q_OBJECT
public:
    enum class State { placeholder, loading, loaded, failed };
    explicit ItemImageBody(QWidget* parent = nullptr);

    void setAddress(const std::optional<QString>& address);
    State state() const { return m_state; }
    QAbstractButton* retryButton() const { return m_retry; }
    void retry();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void setState(State state);

    std::optional<QUrl> m_url;
    QImage m_image;
    State m_state = State::placeholder;
    int m_generation = 0;
    // 0 → 1 while a loaded picture fades in and grows from 0.97 over the placeholder.
    ui::AnimatedValue* m_arrival;
    ui::Spinner* m_spinner;
    QAbstractButton* m_retry;
};

// One inline-editable value: a header line with "Edit" / "Cancel" at the trailing edge; in display
// mode the symbol, the label and the value; in edit mode the symbol and a text input, and under
// them the full-width "Save <label>" button ("Saving..." while busy). The row only reports clicks;
// its owner sets the mode and the draft.
class EditableRow final : public QWidget {
    Q_OBJECT
public:
    EditableRow(const QString& icon, QColor accent, const QString& label, const QString& placeholder,
                PlatformKeyboardType keyboardType, QWidget* parent = nullptr);

    void setDisplayValue(const QString& value);
    QString displayValue() const;
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // The draft as shown in the input; setting it does not emit draftEdited.
    void setDraft(const QString& draft);
    QString draft() const;
    void setLoading(bool loading);

    QAbstractButton* editButton() const { return m_edit; }
    PaintedButton* saveButton() const { return m_save; }
    QLineEdit* input() const { return m_input; }

Q_SIGNALS:
    void editClicked();
    void cancelClicked();
    void saveClicked();
    void draftEdited(const QString& draft);

private:
    QString m_label;
    PlatformKeyboardType m_keyboardType;
    bool m_editing = false;
    PaintedButton* m_edit;
    QWidget* m_display;
    QLabel* m_value;
    QWidget* m_editor;
    QLineEdit* m_input;
    PaintedButton* m_save;
};

// Picking an image file: bytes exactly as read and the decoded picture (for showing). The file is
// read and decoded on the background worker within the configured bounds (ui/BoundedImages.h);
// `done` runs later on the main thread with an accepted pick only, unless `context` is gone. Returns
// false at once for a file that cannot be one (unreadable, no picture by its first bytes, too large).
// Files that cannot be read, or whose bytes are no image, are ignored; one beyond the bounds is
// refused with a message over `context`.
struct PickedImage {
    QByteArray bytes;
    QImage image;
};
bool loadImageFile(const QString& path, QWidget* context, std::function<void(PickedImage)> done);
// Opens a window-modal file dialog for one image file; `done` runs with an accepted pick only.
void openImagePanel(QWidget* parent, std::function<void(PickedImage)> done);
// The first local file of a drag, if any.
std::optional<QString> droppedFile(const QMimeData* mime);
// Drag and drop of an image file onto a picker: accepts drags that carry a local file, and runs
// `take` with the path of a dropped one. Install on the picker widget (which must accept drops).
class FileDropFilter final : public QObject {
public:
    FileDropFilter(std::function<void(const QString&)> take, QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_take;
};

// The pieces every catalogue screen and sheet shares: the round 28-point close button of a
// sheet's toolbar, a scroll area without indicators over a transparent column, and the background
// (Theme.background under a radial glow of the accent from the top centre).
PaintedButton* sheetCloseButton(QWidget* parent);
void paintScreenBackground(QPainter& painter, const QRect& rect, double glowOpacity, double glowRadius);
// The scrolling column of a sheet: `page` goes into a scroll area without indicators and paints the
// part of the window's background it covers (aligned with the window as it scrolls).
QScrollArea* sheetScrollArea(QWidget* page, QWidget* parent, double glowOpacity, double glowRadius);

// A label with a fixed font and colour, plain text.
using ui::makeLabel;

}  // namespace quillmoor::catalogue
