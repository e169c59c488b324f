/*
 * Builds the service's in-memory sample records and a generated picture for each upload address
 * they mention. fillSampleData fills the four lists first. It then walks every value in them for
 * texts under siteRoot + "/uploads/" and stores one PNG and its type per distinct path in
 * data.files and data.fileTypes. repeatEveryList grows the four lists to a given count through
 * each list's own repeat helper.
 */
#include "SampleImage.h"
#include "SampleItems.h"
#include "SampleOrders.h"
#include "SamplePrintOnDemand.h"
#include "SampleService.h"
#include "SampleUsers.h"

#include <QJsonValue>

namespace quillmoor::sample {

namespace {

// Every text in the sample data that addresses a file under the service's "/uploads/" gets a
// generated picture, so the screens have something to show.
void collectUploads(const QJsonValue& value, const QString& prefix, QStringList& out) {
    if (value.isString()) {
        const QString s = value.toString();
        // Only the prefix's site part is cut: with siteRoot "S", the text "S/uploads/sample/a.png"
        // yields "/uploads/sample/a.png", which becomes the key in data.files.
        if (s.startsWith(prefix))
            out.append(s.mid(prefix.size() - int(qstrlen("/uploads/"))));
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            collectUploads(v, prefix, out);
    } else if (value.isObject()) {
        for (const QJsonValue& v : value.toObject())
            collectUploads(v, prefix, out);
    }
}

}  // namespace

void repeatEveryList(Data& data, int count) {
    data.orders = repeatOrders(data.orders, count);
    data.podOrders = repeatPrintOnDemandOrders(data.podOrders, count);
    data.items = repeatItems(data.items, count);
    data.users = repeatUsers(data.users, count);
}

void fillSampleData(Data& data, const QDateTime& now, const QString& siteRoot) {
    data.orders = makeSampleOrders(now, siteRoot);
    data.podOrders = makeSamplePrintOnDemandOrders(now, siteRoot);
    data.items = makeSampleItems(siteRoot);
    data.users = makeSampleUsers(now, siteRoot);

    QStringList paths;
    const QString prefix = siteRoot + QStringLiteral("/uploads/");
    for (const QJsonArray* list : {&data.orders, &data.podOrders, &data.items, &data.users})
        collectUploads(*list, prefix, paths);
    for (const QString& path : paths) {
        // A path named by several records gets one picture, and a file already in data.files keeps
        // its bytes and type.
        if (data.files.contains(path))
            continue;
        data.files.insert(path, makeSamplePng(path));
        data.fileTypes.insert(path, "image/png");
    }
}

}  // namespace quillmoor::sample
