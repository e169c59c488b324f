#include "platform/SettingsStore.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace quillmoor {

namespace {

constexpr QFileDevice::Permissions ownerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore() : m_settings(QStringLiteral("Quillmoor"), QStringLiteral("Quillmoor Admin")) {
        makeOwnerOnly(m_settings.fileName());
    }
    QVariant value(const QString& key, const QVariant& fallback) const override { return m_settings.value(key, fallback); }
    void setValue(const QString& key, const QVariant& value) override {
        // A value the file already holds is not written again: a write syncs the file to disk
        // (two fdatasync calls), which took up to 0.2 s on a busy disk, and the badge is cleared
        // each time the window becomes active. The file holds scalars as their texts.
        if (m_settings.contains(key)) {
            const QVariant stored = m_settings.value(key);
            if (stored == value || (stored.typeId() == QMetaType::QString && value.typeId() != QMetaType::QString &&
                                    value.canConvert<QString>() && stored.toString() == value.toString()))
                return;
        }
        m_settings.setValue(key, value);
        m_settings.sync();
    }
    void remove(const QString& key) override {
        m_settings.remove(key);
        m_settings.sync();
    }
    bool contains(const QString& key) const override { return m_settings.contains(key); }

private:
    QSettings m_settings;
};

}  // namespace

bool SettingsStore::makeOwnerOnly(const QString& filePath) {
    const QFileInfo info(filePath);
    const QString folder = info.absolutePath();
    bool ok = true;
    if (!QFileInfo::exists(folder)) {
        // The parents are not ours (e.g. ~/.config): they keep the usual permissions.
        const QDir parent = QFileInfo(folder).absoluteDir();
        ok = QDir().mkpath(parent.absolutePath()) && parent.mkdir(QFileInfo(folder).fileName(), ownerFolder);
    }
    ok = ok && QFile::setPermissions(folder, ownerFolder);
    if (ok && !info.exists()) {
        // Created empty and private, so the settings are never written to a readable file; the
        // settings layer keeps a file's permissions when it rewrites it.
        QFile file(filePath);
        ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerFile);
    }
    ok = ok && QFile::setPermissions(filePath, ownerFile);
    if (!ok)
        log::line(QStringLiteral("⚠️ [Settings] Could not make the settings file private to this user: ") + filePath);
    return ok;
}

SettingsStore& SettingsStore::shared() {
    static QSettingsStore store;
    return store;
}

}  // namespace quillmoor
