#pragma once

// The tree builds with hidden visibility; the transfer class is the one thing that
// libcommunicate.so shows to its clients.
#define COMMUNICATE_EXPORT __attribute__((visibility("default")))
