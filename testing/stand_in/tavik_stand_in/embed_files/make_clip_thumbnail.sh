#!/bin/sh
# Makes clip_thumbnail.jpg again: a 160x90 baseline JPEG of colour bars
# (GStreamer's test source and JPEG encoder, Debian's gstreamer1.0-plugins-good).
set -e
cd "$(dirname "$0")"
gst-launch-1.0 -q videotestsrc num-buffers=1 pattern=smpte ! video/x-raw,width=160,height=90 \
  ! jpegenc quality=50 ! filesink location=clip_thumbnail.jpg
