// The join: a recording's final video written from its segments in order, the frames decoded from
// each and handed to one encoder, the sound of all of them muxed once, as a single run writes it.
#pragma once

#include "programs/vort-capture/segments.h"
#include "programs/vort-capture/video_out.h"

#include <string>
#include <vector>

// Writes the prepared video from the segments of folder, already checked; false with a message
// naming a segment that does not decode to its frames (nothing is then left under the final name).
bool joinSegments(VideoOutput *video, const VideoSettings &settings, const std::string &folder,
                  const std::vector<SegmentRecord> &segments, std::string *error);
