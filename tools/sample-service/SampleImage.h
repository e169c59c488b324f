#pragma once
// Small generated pictures for the sample data's image addresses: real PNG files (stored, not
// compressed), each a soft two-colour gradient with a disc, its colours taken from the path.

#include <QByteArray>
#include <QString>

namespace quillmoor::sample {

QByteArray makeSamplePng(const QString& path, int width = 96, int height = 96);

}  // namespace quillmoor::sample
