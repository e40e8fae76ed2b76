#pragma once

// The pull contract of every synthesis stage: a stage is opened for one
// utterance, positioned at a frame and asked for the next frames, which it
// produces by asking its upstream for theirs.

#include <cstdint>
#include <vector>

#include "foundation/signal/value_markers.h"
#include "foundation/stream/stream_interfaces.h"
#include "label/label.h"

namespace plloquen2 {

// The largest frame index or count: "unlimited" or "open".
inline constexpr uint64_t kUnlimitedFrames = UINT64_MAX;

// Processing-time record carried by stages; nothing reads it yet.
struct StopWatch {
  uint64_t total = 0;
  uint64_t last = 0;
  uint64_t count = 0;
};

// Read-only view of a block of frames.
template <typename T>
class IConstParameters {
 public:
  virtual ~IConstParameters() = default;
  virtual const T* GetVector(uint64_t index) const = 0;
  virtual uint64_t GetDimension() const = 0;
};

// Writable view of a block of frames. Both GetVector forms give the same
// address.
template <typename T>
class IParameters : public IConstParameters<T> {
 public:
  virtual T* GetVector(uint64_t index) = 0;
  const T* GetVector(uint64_t index) const override { return const_cast<IParameters*>(this)->GetVector(index); }
};

class ILabelHolder {
 public:
  virtual ~ILabelHolder() = default;
  // The label being synthesized; null when none is set.
  virtual const ILabel* GetLabel() = 0;
};

class IParameterOpener : public ILabelHolder {
 public:
  virtual bool Open() = 0;
  virtual void Close() = 0;
};

template <typename T>
class IRandomAccessParameterReader : public IInputStreamRandomAccessor {
 public:
  // Writes the frames from GetPosition() on into frames 0, 1, ... of out and
  // returns how many were written; fewer than count means the stream ends.
  virtual uint64_t Read(uint64_t count, IParameters<T>& out) = 0;
};

// A stage of the pipeline: the opener face first, the reader face second.
template <typename T>
class IRandomAccessParameter : public IParameterOpener, public IRandomAccessParameterReader<T> {};

class IParameterCacheReleaser {
 public:
  virtual ~IParameterCacheReleaser() = default;
  virtual void ReleaseCache() = 0;
};

class IAsyncGenerator {
 public:
  virtual ~IAsyncGenerator() = default;
  // Cancels queued background work and waits until running work has ended.
  virtual void Stop() = 0;
  // Cancels queued background work and lets running work end after its
  // current step, without waiting for it (a later Stop does); nothing by
  // default.
  virtual void Cancel() {}
};

template <typename T>
class IParameterChanger {
 public:
  virtual ~IParameterChanger() = default;
  virtual void SetChange(uint64_t index, T value) = 0;
  virtual T GetChange(uint64_t index) = 0;
};

template <typename T>
class IParameterOverwriter {
 public:
  virtual ~IParameterOverwriter() = default;
  virtual bool IsChanged(uint64_t index, const std::vector<T>* values) = 0;
  virtual void SetValues(uint64_t index, const std::vector<T>* values) = 0;
  virtual void ClearValues() = 0;
};

}  // namespace plloquen2
