#include "engine/schema/schema_reader.h"

namespace tralvex {

int NextSchemaChar() { return kReadEnd; }
ReadResult ReadSchemaChar() { return {}; }
ReadResult SkipBetweenItems() { return {}; }
int SkipSchemaLines() { return kReadEnd; }

}  // namespace tralvex
