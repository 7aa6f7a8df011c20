"""The steps that turn a story's sources into the media of its chapter packages."""
