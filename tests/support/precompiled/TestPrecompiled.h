#pragma once
// The headers nearly every core test reads, compiled once for all of them (see tests/CMakeLists.txt).
// Only Qt's, QCoro's and the standard library's: a change to our own headers recompiles just the tests
// that include them. A test still includes what it uses.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMetaType>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
