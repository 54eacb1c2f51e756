/*
 * Free-function forms of the four routines that move between schema items; each hands the call to
 * the SchemaReading that WithEngineReading supplies and returns its result unchanged.
 */
#include "engine/schema/schema_reader.h"

#include "engine/schema/compile_host.h"

namespace tralvex {

int NextSchemaChar() {
  return WithEngineReading([](SchemaReading& r) { return r.NextSchemaChar(); });
}

ReadResult ReadSchemaChar() {
  return WithEngineReading([](SchemaReading& r) { return r.ReadSchemaChar(); });
}

ReadResult SkipBetweenItems() {
  return WithEngineReading([](SchemaReading& r) { return r.SkipBetweenItems(); });
}

int SkipSchemaLines() {
  return WithEngineReading([](SchemaReading& r) { return r.SkipSchemaLines(); });
}

}  // namespace tralvex
