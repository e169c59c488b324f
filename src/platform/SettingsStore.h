#pragma once
// The program's small persistent key/value store ("user defaults"). The QSettings-backed instance is
// shared; tests hand classes a MemorySettingsStore instead.

#include <QHash>
#include <QString>
#include <QVariant>

namespace quillmoor {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QVariant value(const QString& key, const QVariant& fallback = {}) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;

    // QSettings with organisation "Quillmoor" and application "Quillmoor Admin". Its file may hold the
    // proxy key: on first use the file and its folder are made the owner's only (makeOwnerOnly).
    static SettingsStore& shared();

    // Creates `filePath`'s folder (mode 0700) and the file (empty, 0600) when missing, and tightens
    // existing ones to those modes. Logs and returns false when that fails.
    static bool makeOwnerOnly(const QString& filePath);
};

class MemorySettingsStore final : public SettingsStore {
public:
    QVariant value(const QString& key, const QVariant& fallback = {}) const override {
        return m_values.value(key, fallback);
    }
    void setValue(const QString& key, const QVariant& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }
    bool contains(const QString& key) const override { return m_values.contains(key); }

private:
    QHash<QString, QVariant> m_values;
};

}  // namespace quillmoor
