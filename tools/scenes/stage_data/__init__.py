"""The stage machines' data, written by make_stage_data.py: one module a part."""
