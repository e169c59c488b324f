#pragma once
// The item detail sheet: the view model's error and success banners, the display image and
// download file cards (current media, a pending pick with Discard and Upload, "Open in Browser"),
// the inline edits of name, price and discount, the pricing summary, the identifier chips and
// Delete Item with its confirmation. Everything shown follows the live item (the view model's entry
// with the sheet's id, else the copy the sheet was opened with). Escape and the close button close
// the sheet; work already started runs to its end.

#include "catalogue/CatalogueLogic.h"
#include "records/QuillmoorItem.h"

#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace quillmoor {

class ItemViewModel;

namespace ui {
class MetaChip;
class PaintedButton;
class Presence;
class Reveal;
}

namespace catalogue {

class BannerRow;
class EditableRow;
class MediaCard;
class PricingRow;
struct PickedImage;

class ItemDetailView final : public QDialog {
    Q_OBJECT
public:
    enum class Slot { display, download };
    enum class Field { name, price, discount };

    ItemDetailView(QuillmoorItem item, ItemViewModel& vm, QWidget* parent = nullptr);
    ~ItemDetailView() override;

    QuillmoorItem liveItem() const;
    // Where "Open in Browser" sends an address (the desktop's browser by default).
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // Media.
    bool hasPick(Slot slot) const;
    void choose(Slot slot);
    bool acceptFile(Slot slot, const QString& path);
    void clearPick(Slot slot);
    QCoro::Task<> upload(Slot slot);
    void openDownloadFile();

    // Inline edits.
    void beginEdit(Field field);
    void cancelEdit(Field field);
    QCoro::Task<> saveEdit(Field field);
    bool isEditing(Field field) const;
    QString draft(Field field) const;
    void setDraft(Field field, const QString& text);

    // Delete.
    void showDeleteConfirmation();
    QCoro::Task<> confirmDelete();

    // Parts, for tests and screenshots.
    EditableRow* row(Field field) const;
    QAbstractButton* pickButton(Slot slot) const;
    ui::PaintedButton* uploadButton(Slot slot) const;
    QAbstractButton* discardButton(Slot slot) const;
    QAbstractButton* openInBrowserButton() const;
    QString pendingNote(Slot slot) const;  // empty while no pick is pending
    QString downloadCardText() const;      // "No download file set" while there is no file
    QStringList pricingTexts() const;
    QStringList chipTexts() const;
    BannerRow* errorBanner() const { return m_error; }
    BannerRow* successBanner() const { return m_success; }
    QAbstractButton* deleteButton() const;
    QAbstractButton* closeButton() const;
    QMessageBox* deleteConfirmation() const { return m_deleteBox; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Pick {
        std::optional<QByteArray> data;
        QImage image;
        PickGeneration generation;
    };
    Pick& pick(Slot slot) { return slot == Slot::display ? m_displayPick : m_downloadPick; }
    const Pick& pick(Slot slot) const { return slot == Slot::display ? m_displayPick : m_downloadPick; }
    void setPick(Slot slot, PickedImage picked);
    void refresh();
    void refreshBanners();
    // Brings the banner of the outcome (error, else success) into view.
    void showOutcome();
    // An action of the sheet has its outcome: its banner comes into view once the sheet has settled.
    void outcomeArrived();
    struct Edit {
        bool editing = false;
        QString draft;
        QString problem;  // why the last save refused the draft, until it is edited
    };
    Edit& edit(Field field);
    const Edit& edit(Field field) const;

    QuillmoorItem m_item;
    ItemViewModel& m_vm;
    bool m_appeared = false;
    Edit m_name;
    Edit m_price;
    Edit m_discount;
    Pick m_displayPick;
    Pick m_downloadPick;
    std::function<void(const QUrl&)> m_openUrl;

    QScrollArea* m_scroll = nullptr;
    BannerRow* m_error = nullptr;
    BannerRow* m_success = nullptr;
    QWidget* m_successBox = nullptr;
    ui::Presence* m_errorPresence = nullptr;
    ui::Presence* m_successPresence = nullptr;
    MediaCard* m_displayCard = nullptr;
    MediaCard* m_downloadCard = nullptr;
    EditableRow* m_nameRow = nullptr;
    EditableRow* m_priceRow = nullptr;
    EditableRow* m_discountRow = nullptr;
    PricingRow* m_originalRow = nullptr;
    PricingRow* m_discountSummary = nullptr;
    PricingRow* m_customerRow = nullptr;
    ui::MetaChip* m_idChip = nullptr;
    ui::MetaChip* m_imageChip = nullptr;
    ui::PaintedButton* m_delete = nullptr;
    ui::PaintedButton* m_close = nullptr;
    QPointer<QMessageBox> m_deleteBox;
    ui::Reveal* m_reveal = nullptr;
};

}  // namespace catalogue
}  // namespace quillmoor
