#pragma once

#include <cstddef>
#include <cstdint>

// The process's free download segments: buffers of kWebFileSegmentSize bytes that web-file
// readers take for the bytes they queue and give back once their worker has processed them.
constexpr size_t kWebFileSegmentSize = 131072;
constexpr int kSegmentPoolKeepCount = 4;

// A pooled buffer, or a fresh one from the "File" label; null when memory is out.
uint8_t* TakeSegmentBuffer();
// Kept for reuse while the pool holds fewer than kSegmentPoolKeepCount, else freed.
void GiveBackSegmentBuffer(uint8_t* buffer);
int GetPooledSegmentCount();

void CreateSegmentPool();
// Frees every pooled buffer; buffers given back later are freed at once.
void DestroySegmentPool();
