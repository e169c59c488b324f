#pragma once
// The model container: an SQLite store "default.store" in the application's data folder holding the
// table of the placeholder record `Item` (one column, "timestamp"). Nothing reads or writes records;
// the store only has to exist. The folder is created when missing.

#include <QString>

#include <memory>

namespace quillmoor {

class ModelContainer {
public:
    ~ModelContainer();
    ModelContainer(ModelContainer&&) noexcept;
    ModelContainer& operator=(ModelContainer&&) noexcept;

    // Opens (creating as needed) `folder`/default.store. On failure returns null and sets `error`.
    static std::unique_ptr<ModelContainer> open(const QString& folder, QString* error);
    // The folder of the application's container: its data folder.
    static QString sharedFolder();

    QString storePath() const { return m_storePath; }
    QString connectionName() const { return m_connection; }

private:
    ModelContainer(QString storePath, QString connection);

    QString m_storePath;
    QString m_connection;
};

}  // namespace quillmoor
