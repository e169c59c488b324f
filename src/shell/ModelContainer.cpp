/*
 * Owns an SQLite store file and the named Qt database connection that reaches it, and drops that
 * connection when the container is destroyed. open() checks and creates the folder, registers a
 * QSQLITE connection under a fresh name, and creates the Item table. On any failure it tears the
 * connection down again before returning null. The move operations keep exactly one owner per
 * connection name, so each name is removed at most once.
 */
#include "shell/ModelContainer.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <atomic>
#include <utility>

namespace quillmoor {

namespace {
std::atomic<int> g_connections{0};
}

ModelContainer::ModelContainer(QString storePath, QString connection)
    : m_storePath(std::move(storePath)), m_connection(std::move(connection)) {}

ModelContainer::ModelContainer(ModelContainer&& other) noexcept
    : m_storePath(std::move(other.m_storePath)), m_connection(std::exchange(other.m_connection, QString())) {}

ModelContainer& ModelContainer::operator=(ModelContainer&& other) noexcept {
    // Swapping hands this object's old connection to `other`, whose destructor then closes and
    // removes it.
    std::swap(m_storePath, other.m_storePath);
    std::swap(m_connection, other.m_connection);
    return *this;
}

ModelContainer::~ModelContainer() {
    if (m_connection.isEmpty())
        return;
    {
        // The inner scope releases this handle before removeDatabase, which Qt warns about while a
        // handle to the connection is still alive.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<ModelContainer> ModelContainer::open(const QString& folder, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::unique_ptr<ModelContainer>();
    };
    if (folder.isEmpty())
        return fail(QStringLiteral("No application data folder"));
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        return fail(QStringLiteral("Could not create the folder ") + folder);
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("default.store"));
    // The counter keeps connection names unique across containers: the first open uses suffix 1,
    // the next uses 2, even after the first has been removed.
    const QString connection = QStringLiteral("quillmoor-model-container-%1").arg(++g_connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QString problem;
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Item (timestamp REAL NOT NULL)")))
                problem = query.lastError().text();
        }
        if (!problem.isEmpty()) {
            db.close();
            // Dropping the handle first lets removeDatabase run with no live reference, as in the
            // destructor.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            return fail(problem);
        }
    }
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, connection));
}

QString ModelContainer::sharedFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

}  // namespace quillmoor
