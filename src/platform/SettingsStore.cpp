#include "platform/SettingsStore.h"

#include <QSettings>

namespace quillmoor {

namespace {

class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore() : m_settings(QStringLiteral("Quillmoor"), QStringLiteral("Quillmoor Admin")) {}
    QVariant value(const QString& key, const QVariant& fallback) const override { return m_settings.value(key, fallback); }
    void setValue(const QString& key, const QVariant& value) override {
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

SettingsStore& SettingsStore::shared() {
    static QSettingsStore store;
    return store;
}

}  // namespace quillmoor
