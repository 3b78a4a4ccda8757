"""The local stand-in for the accounts service, the chat API and the media service."""
