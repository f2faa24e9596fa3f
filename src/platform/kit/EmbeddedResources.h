// Data compiled into the plug-in library, looked up by integer id. On success
// *data and *size describe bytes that live as long as the library; false when
// there is no resource with that id.
#pragma once

#include <cstddef>

bool LoadEmbeddedResource(int id, const void** data, std::size_t* size);
