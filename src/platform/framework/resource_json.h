// Platform-internal: reading the JSON resource tables of res/.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace plat {

// The object in ":/res/<folder>/<id>.json"; empty when missing or malformed.
QJsonObject LoadResourceJson(const QString& folder, unsigned id);

}  // namespace plat
