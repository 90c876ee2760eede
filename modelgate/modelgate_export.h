#pragma once

// The tree builds with hidden visibility; only what carries this mark leaves libmodelgate.so.
#define MODELGATE_API __attribute__((visibility("default")))
